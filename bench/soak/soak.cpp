// quovant-soak: several desks work on one database at once, then the database is checked.
//
//   quovant-soak [--desks N] [--seconds S] [--think MS] [--seed K] [--file | --server CONNINFO]
//
// A desk is a process of its own (this program with --desk) with its own connection and the
// program's own windows, driven as an operator drives them: seeker registration, referral,
// result, fee, refund, seeker status change, employer registration, at random until the time
// is up, with up to --think milliseconds (150) between reading a list and pressing a button.
// Each desk logs every write it saw committed. Afterwards the parent reads the database and
// prints one line per figure, "<name> <value> <unit> target <t> <ok|MISS>":
//   soak_ops_per_s         operations a second, all desks together
//   soak_lost_writes       committed writes missing from the database, or rows no desk wrote
//   soak_fee_mismatches    seekers whose 交费 is not the exact sum of their fee rows
//   soak_double_referrals  seekers in two open referrals (or whose open referrals and status
//                          disagree, as a second referral leaves them once one is closed)
//   soak_unhandled_errors  error boxes any desk saw (a busy or locked database included), and
//                          messages shown while a transaction was open
// and exits 1 when any of the last four is not 0.
//
// The run uses a server database of its own, removed afterwards: on a throwaway cluster this
// program starts (and removes) as the tests do, or with --server on the server CONNINFO names
// (a role that may create databases). --file runs on a fresh encrypted file in a temporary
// directory instead; one desk is how the file is used, several share it through the engine's
// locks. Only OpenDesk and the checks' connection are engine-specific.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <memory>
#include <functional>
#include <map>

#include "app/startup.h"
#include "employers/ygdwdj.h"
#include "fees/money.h"
#include "fees/sfdj.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/os/settings.h"
#include "platform/widgets/currencyedit.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "../cluster.h"
#include "referrals/jgsd.h"
#include "referrals/zjdj.h"
#include "referrals/zjlb.h"
#include "seekers/qzdj.h"
#include "seekers/qzry.h"
#include "store/builder.h"
#include "store/schema.h"
#include "store/server.h"
#include "store/tessaryDM.h"

namespace {

constexpr int kSeekers = 20;
const QStringList kEmployers = {QStringLiteral("宏达机械"), QStringLiteral("远东电子"),
                                QStringLiteral("新华食品")};

void Exec(db::Connection& c, const QString& sql, const std::vector<std::pair<QString, db::Value>>& p = {}) {
  db::Query q(&c);
  q.setSQL(sql);
  for (const auto& [name, v] : p) q.setParam(name, v);
  q.execSQL();
}

// The shared starting rows: waiting seekers and valid openings.
void Seed(db::Connection& c) {
  db::Transaction t(c);
  for (const QString& e : kEmployers) {
    Exec(c, QStringLiteral("insert into [单位登记] ([登记时间],[单位名称],[联系人],[联系方式]) "
                           "values ('2021-05-01',:n,'经理','0571-8888')"),
         {{QStringLiteral("n"), e}});
    Exec(c, QStringLiteral("insert into [用工登记] ([登记时间],[状态],[工作地点],[岗位名称]) "
                           "values ('2021-05-01','有效',:n,'电工')"),
         {{QStringLiteral("n"), e}});
  }
  for (int i = 0; i < kSeekers; ++i)
    Exec(c, QStringLiteral("insert into [求职登记] ([姓名],[状态],[性别],[交费],[身高],"
                           "[欲从事岗位],[登记时间]) values (:n,'待介绍','男',0,0,'电工',"
                           "'2021-06-01')"),
         {{QStringLiteral("n"), QStringLiteral("求职人%1").arg(i + 1)}});
  t.commit();
}

// ---- one desk ----

struct DeskStats {
  int ops = 0, refused = 0, errors = 0;
};

class Desk {
 public:
  Desk(int number, quint64 seed, QFile* log) : number_(number), rng_(seed), log_(log) {}

  // The desk's connection: the data module on the target, as the program opens it.
  // The desk's connection: the data module on the target, as the program opens it (a server
  // desk under its operator's name, "desk N").
  static void OpenDesk(int number, const QString& home, const QString& conninfo) {
    tessaryDMForm = new TtessaryDMForm;
    if (!conninfo.isEmpty()) {
      tessaryDMForm->mainADOC->openServer(
          conninfo, ServerApplicationName(QStringLiteral("desk %1").arg(number)));
      return;
    }
    tessaryDMForm->mainADOC->setConnectionString(
        TtessaryDMForm::BuildConnectionString(home, os::DatabasePassword(home)));
    tessaryDMForm->mainADOC->open();
  }

  // Every window of the program, from its window list, on the open data module.
  void CreateWindows() {
    CreateAllWindows();
    SetModalHandler([this](QDialog* w) {
      auto it = on_.find(w);
      if (it != on_.end() && it->second) it->second();
      return 0;
    });
    SetMessageResponder([this](const Message& m) {
      if (tessaryDMForm->mainADOC->inTransaction()) {
        ++stats.errors;  // a message over an open transaction holds every other desk up
        std::fprintf(stderr, "desk %d: message inside a transaction: %s\n", number_,
                     qPrintable(m.text));
      }
      if (m.icon == MsgIcon::Error) {
        ++stats.errors;
        std::fprintf(stderr, "desk %d: %s\n", number_, qPrintable(m.text));
      } else if (m.icon == MsgIcon::Warning) {
        refusal_ = true;
      }
      return MsgResult::Ok;
    });
  }

  void Run(qint64 untilMs, QElapsedTimer& clock) {
    const std::function<void()> routines[] = {
        [this] { RegisterSeeker(); }, [this] { Refer(); },
        [this] { SetResult(); },      [this] { TakeFee(true); },
        [this] { TakeFee(false); },   [this] { ChangeStatus(); },
        [this] { RegisterEmployer(); }};
    const int weights[] = {1, 3, 3, 4, 2, 2, 1};
    int total = 0;
    for (int w : weights) total += w;
    while (clock.elapsed() < untilMs) {
      int pick = int(rng_.bounded(total));
      int i = 0;
      while (pick >= weights[i]) pick -= weights[i++];
      refusal_ = false;
      on_.clear();
      routines[i]();
      ++stats.ops;
      if (refusal_) ++stats.refused;
    }
  }

  DeskStats stats;
  int thinkMs = 150;  // at most, between reading a list and pressing a button

 private:
  void Log(const QString& line) {
    log_->write(line.toUtf8() + '\n');
    log_->flush();
  }

  // The operator reads the list before pressing: other desks write meanwhile.
  void Think() { QThread::msleep(rng_.bounded(thinkMs + 1)); }

  // Opens the seeker list on a random row of `status` ("" for any) and runs `act` there.
  void OnSeekerList(const QString& status, const std::function<void()>& act) {
    on_[qzryForm] = [&] {
      db::DataSet* ds = tessaryDMForm->ADODS_qzdj;
      QList<int> rows;
      const int f = ds->fieldIndex(QStringLiteral("状态"));
      for (int r = 0; r < ds->recordCount(); ++r)
        if (status.isEmpty() ? ds->value(r, f).toString() != schema::kReferred
                             : ds->value(r, f).toString() == status)
          rows << r;
      if (rows.isEmpty()) return;
      ds->setRecNo(rows[int(rng_.bounded(int(rows.size())))]);
      qzryForm->ShowSeekerRecords();
      Think();
      act();
    };
    qzryForm->OpenList();
    qzryForm->FormClose();
  }

  void RegisterSeeker() {
    const QString name = QStringLiteral("D%1-%2").arg(number_).arg(++serial_);
    on_[qzdjForm] = [&] {
      qzdjForm->Edit1->setText(name);
      qzdjForm->Edit9->setText(QStringLiteral("电工"));
      qzdjForm->BitBtn1->click();
    };
    qzdjForm->setResult(0);
    qzdjForm->OpenNew(true);
    if (qzdjForm->result() == QDialog::Accepted) Log(QStringLiteral("seeker\t") + name);
  }

  void RegisterEmployer() {
    // Now and then a name every desk uses: at most one of them may save it.
    const QString name = rng_.bounded(3) == 0
                             ? QStringLiteral("共同单位%1").arg(rng_.bounded(4))
                             : QStringLiteral("D%1-单位%2").arg(number_).arg(++serial_);
    on_[ygdwdjForm] = [&] {
      ygdwdjForm->Edit1->setText(name);
      ygdwdjForm->Edit2->setText(QStringLiteral("文一路1号"));
      ygdwdjForm->Edit4->setText(QStringLiteral("刘经理"));
      ygdwdjForm->Edit5->setText(QStringLiteral("0571-8888"));
      ygdwdjForm->BitBtn1->click();
    };
    ygdwdjForm->setResult(0);
    ygdwdjForm->OpenNew(true, {});
    if (ygdwdjForm->result() == QDialog::Accepted) Log(QStringLiteral("employer\t") + name);
  }

  void TakeFee(bool receive) {
    OnSeekerList(QString(), [&] {
      const int bh = int(tessaryDMForm->ADODS_qzdj->field(QStringLiteral("编号")).toInt());
      const std::int64_t fen = 1 + rng_.bounded(50000);
      on_[sfdjForm] = [&] {
        sfdjForm->CurrencyEdit1->setValue(fees::FromFen(fen));
        sfdjForm->BitBtn1->click();
      };
      sfdjForm->setResult(0);
      (receive ? qzryForm->BitBtn6 : qzryForm->BitBtn7)->click();
      if (sfdjForm->result() == QDialog::Accepted)
        Log(QStringLiteral("fee\t%1\t%2").arg(bh).arg(receive ? fen : -fen));
    });
  }

  void Refer() {
    OnSeekerList(schema::kWaiting, [&] {
      const int bh = int(tessaryDMForm->ADODS_qzdj->field(QStringLiteral("编号")).toInt());
      on_[zjdjForm] = [&] {
        zjdjForm->PickOpening(kEmployers[int(rng_.bounded(int(kEmployers.size())))],
                              QStringLiteral("电工"));
        zjdjForm->BitBtn1->click();
      };
      zjdjForm->setResult(0);
      qzryForm->BitBtn8->click();
      if (zjdjForm->result() == QDialog::Accepted) Log(QStringLiteral("referral\t%1").arg(bh));
    });
  }

  void SetResult() {
    on_[zjlbForm] = [&] {
      db::DataSet* ds = tessaryDMForm->ADODS_zjlb;  // the page of open referrals
      if (ds->recordCount() == 0) return;
      ds->setRecNo(int(rng_.bounded(ds->recordCount())));
      const int id = int(ds->field(QStringLiteral("ID")).toInt());
      const bool placed = rng_.bounded(2) == 0;
      Think();
      on_[jgsdForm] = [&] {
        (placed ? jgsdForm->RadioButton1 : jgsdForm->RadioButton2)->setChecked(true);
        jgsdForm->BitBtn1->click();
      };
      jgsdForm->setResult(0);
      zjlbForm->BitBtn1->click();
      if (jgsdForm->result() == QDialog::Accepted)
        Log(QStringLiteral("result\t%1\t%2").arg(id).arg(placed ? schema::kPlaced : schema::kFailed));
    };
    zjlbForm->OpenList();
  }

  void ChangeStatus() {
    OnSeekerList(QString(), [&] { qzryForm->BitBtn5->click(); });
  }

  int number_;
  QRandomGenerator rng_;
  QFile* log_;
  int serial_ = 0;
  bool refusal_ = false;
  std::map<QDialog*, std::function<void()>> on_;
};

int RunDesk(int number, const QString& home, const QString& conninfo, qint64 seconds, int thinkMs,
            quint64 seed, const QString& logFile) {
  // The screenless platform's note on every dialog shown says nothing here.
  static QtMessageHandler previous = qInstallMessageHandler(nullptr);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("propagateSizeHints"))) return;
    previous(type, context, text);
  });
  QFile log(logFile);
  if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 2;
  Desk desk(number, seed, &log);
  desk.thinkMs = thinkMs;
  try {
    Desk::OpenDesk(number, home, conninfo);
  } catch (const db::DbError& e) {
    std::fprintf(stderr, "desk %d: %s\n", number, qPrintable(e.message()));
    return 2;
  }
  desk.CreateWindows();
  QElapsedTimer clock;
  clock.start();
  desk.Run(seconds * 1000, clock);
  std::printf("%d %d %d\n", desk.stats.ops, desk.stats.refused, desk.stats.errors);
  std::fflush(stdout);
  return 0;
}

// ---- the parent: start the desks, then check the database ----

struct Figures {
  double opsPerSecond = 0;
  int lostWrites = 0, feeMismatches = 0, doubleReferrals = 0, unhandledErrors = 0;
};

void Print(const char* name, double value, const char* unit, bool zero = true) {
  const bool ok = !zero || value == 0;
  std::printf("%s %.*f %s target %s %s\n", name, zero ? 0 : 1, value, unit, zero ? "0" : "-",
              ok ? "ok" : "MISS");
}

// Every logged write is in the database, and the database holds no fee or referral row that
// no desk logged.
void Check(const QString& home, const QString& conninfo, const QStringList& logs, Figures* f) {
  db::Connection c;
  if (conninfo.isEmpty())
    c.open(os::DatabaseFile(home), os::DatabasePassword(home));
  else
    c.openServer(conninfo, QStringLiteral("quovant-soak"));
  auto rows = [&c](const QString& sql) {
    db::Query q(&c);
    q.setSQL(sql);
    q.open();
    QList<QStringList> out;
    for (int r = 0; r < q.recordCount(); ++r) {
      QStringList cells;
      for (int i = 0; i < q.fieldCount(); ++i) cells << q.value(r, i).toString();
      out << cells;
    }
    return out;
  };

  QHash<QString, int> fees, referrals;  // "bh fen" / "bh" -> logged count
  QHash<QString, QString> results;      // referral ID -> result
  QStringList seekers, employers;
  for (const QString& file : logs) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) continue;
    for (const QString& line : QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
      const QStringList p = line.split(u'\t');
      if (p[0] == QLatin1String("fee")) ++fees[p[1] + u' ' + p[2]];
      else if (p[0] == QLatin1String("referral")) ++referrals[p[1]];
      else if (p[0] == QLatin1String("result")) results.insert(p[1], p[2]);
      else if (p[0] == QLatin1String("seeker")) seekers << p[1];
      else if (p[0] == QLatin1String("employer")) employers << p[1];
    }
  }

  QHash<QString, int> dbFees, dbReferrals;
  QHash<QString, std::int64_t> sums;
  for (const QStringList& r : rows(QStringLiteral("select [编号],[收退],[金额] from [收费登记]"))) {
    const std::int64_t fen = fees::ToFen(r[2].toDouble()) * (r[1] == schema::kFeeIn ? 1 : -1);
    ++dbFees[r[0] + u' ' + QString::number(fen)];
    sums[r[0]] += fen;
  }
  QHash<QString, int> open;
  QHash<QString, QString> dbResults;
  for (const QStringList& r : rows(QStringLiteral("select [ID],[编号],[介绍结果] from [职介登记]"))) {
    ++dbReferrals[r[1]];
    dbResults.insert(r[0], r[2]);
    if (r[2] == schema::kReferred) ++open[r[1]];
  }
  auto differences = [](const QHash<QString, int>& a, const QHash<QString, int>& b) {
    int n = 0;
    QSet<QString> keys;
    for (auto it = a.begin(); it != a.end(); ++it) keys.insert(it.key());
    for (auto it = b.begin(); it != b.end(); ++it) keys.insert(it.key());
    for (const QString& k : keys) n += std::abs(a.value(k) - b.value(k));
    return n;
  };
  f->lostWrites += differences(fees, dbFees) + differences(referrals, dbReferrals);
  for (auto it = results.begin(); it != results.end(); ++it)
    if (dbResults.value(it.key()) != it.value()) ++f->lostWrites;
  const QSet<QString> names = [&] {
    QSet<QString> s;
    for (const QStringList& r : rows(QStringLiteral("select [姓名] from [求职登记]"))) s.insert(r[0]);
    return s;
  }();
  for (const QString& n : seekers)
    if (!names.contains(n)) ++f->lostWrites;
  QHash<QString, int> employerRows;
  for (const QStringList& r : rows(QStringLiteral("select [单位名称] from [单位登记]")))
    ++employerRows[r[0]];
  for (const QString& n : employers)
    if (employerRows.value(n) != 1) ++f->lostWrites;

  // A seeker 介绍中 is in exactly one open referral, any other in none: a second referral
  // shows even after a result closed one of the two.
  for (const QStringList& r : rows(QStringLiteral("select [编号],[交费],[状态] from [求职登记]"))) {
    if (fees::ToFen(r[1].toDouble()) != sums.value(r[0])) ++f->feeMismatches;
    if (open.value(r[0]) != (r[2] == schema::kReferred ? 1 : 0)) ++f->doubleReferrals;
  }
}

// The run's own database on the server `admin` names, dropped when it goes.
class ServerDatabase {
 public:
  explicit ServerDatabase(const QString& admin) : admin_(admin) {}
  ~ServerDatabase() {
    if (!created_) return;
    try {
      db::Connection a;
      a.openServer(admin_, QStringLiteral("quovant-soak"));
      a.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name_));
    } catch (const db::DbError& e) {
      std::fprintf(stderr, "soak: the database %s stays: %s\n", qPrintable(name_), qPrintable(e.message()));
    }
  }
  // Creates it and returns its connection string. Throws db::DbError.
  QString create() {
    db::Connection a;
    a.openServer(admin_, QStringLiteral("quovant-soak"));
    a.exec(QStringLiteral("create database %1").arg(name_));
    created_ = true;
    return admin_ + QStringLiteral(" dbname=") + name_;
  }

 private:
  QString admin_;
  QString name_ = QStringLiteral("quovant_soak_%1").arg(QCoreApplication::applicationPid());
  bool created_ = false;
};

int RunParent(int desks, qint64 seconds, int thinkMs, quint64 seed, const QString& self,
              bool onFile, const QString& givenServer) {
  QTemporaryDir temp;
  const QString home = temp.path();
  bench::Cluster cluster;
  QString admin = givenServer;
  if (!onFile && admin.isEmpty()) {
    std::fprintf(stderr, "soak: starting a throwaway PostgreSQL cluster\n");
    if (!cluster.start()) return 2;
    admin = cluster.conninfo();
  }
  ServerDatabase database(admin);
  QString conninfo;
  {
    if (!temp.isValid()) return 2;
    QDir(home).mkpath(QStringLiteral("data"));
    try {
      db::Connection c;
      if (onFile) {
        BuildDeliveredDatabase(os::DatabaseFile(home), os::DatabasePassword(home));
        c.open(os::DatabaseFile(home), os::DatabasePassword(home));
      } else {
        conninfo = database.create();
        c.openServer(conninfo, QStringLiteral("quovant-soak"));
        BuildServerDatabase(c);
      }
      Seed(c);
    } catch (const db::DbError& e) {
      std::fprintf(stderr, "%s\n", qPrintable(e.message()));
      return 2;
    }
  }
  std::fprintf(stderr, "soak: %d desk(s) on the %s for %lld s\n", desks, onFile ? "file" : "server",
               seconds);

  std::vector<std::unique_ptr<QProcess>> children;
  QStringList logs;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QElapsedTimer clock;
  clock.start();
  for (int i = 1; i <= desks; ++i) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    logs << QDir(home).filePath(QStringLiteral("soak-desk%1.log").arg(i));
    QStringList args{QStringLiteral("--desk"), QString::number(i), QStringLiteral("--home"), home,
                     QStringLiteral("--seconds"), QString::number(seconds), QStringLiteral("--think"),
                     QString::number(thinkMs), QStringLiteral("--seed"),
                     QString::number(seed * 1000 + quint64(i)), QStringLiteral("--log"), logs.last()};
    if (!conninfo.isEmpty()) args << QStringLiteral("--conninfo") << conninfo;
    p->start(self, args);
    children.push_back(std::move(p));
  }
  Figures f;
  int ops = 0, refused = 0;
  for (auto& p : children) {
    if (!p->waitForFinished(int(seconds * 1000 + 120000)) || p->exitCode() != 0) {
      p->kill();
      p->waitForFinished();
      ++f.unhandledErrors;  // a desk that died or never finished
      continue;
    }
    const QStringList counts = QString::fromUtf8(p->readAllStandardOutput()).simplified().split(u' ');
    if (counts.size() == 3) {
      ops += counts[0].toInt();
      refused += counts[1].toInt();
      f.unhandledErrors += counts[2].toInt();
    }
  }
  const double elapsed = clock.elapsed() / 1000.0;
  f.opsPerSecond = elapsed > 0 ? ops / elapsed : 0;
  try {
    Check(home, conninfo, logs, &f);
  } catch (const db::DbError& e) {
    std::fprintf(stderr, "check: %s\n", qPrintable(e.message()));
    return 2;
  }
  int writes = 0;
  for (const QString& file : logs) {
    QFile in(file);
    if (in.open(QIODevice::ReadOnly)) writes += int(in.readAll().count('\n'));
  }
  std::fprintf(stderr, "soak: %d operations, %d committed writes, %d refused (changed elsewhere, or a name taken)\n", ops,
               writes, refused);
  Print("soak_ops_per_s", f.opsPerSecond, "ops/s", false);
  Print("soak_lost_writes", f.lostWrites, "writes");
  Print("soak_fee_mismatches", f.feeMismatches, "seekers");
  Print("soak_double_referrals", f.doubleReferrals, "seekers");
  Print("soak_unhandled_errors", f.unhandledErrors, "errors");
  return f.lostWrites || f.feeMismatches || f.doubleReferrals || f.unhandledErrors ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A desk shows its windows on no screen; the parent needs none.
  bool isDesk = false;
  for (int i = 1; i < argc; ++i) isDesk = isDesk || std::strcmp(argv[i], "--desk") == 0;
  if (isDesk && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  std::unique_ptr<QCoreApplication> app(isDesk ? new QApplication(argc, argv)
                                               : new QCoreApplication(argc, argv));
  const QStringList args = app->arguments();
  int desks = -1, desk = 0;  // 4 on the server, 1 on the file unless given
  qint64 seconds = 60;
  int thinkMs = 150;
  quint64 seed = 1;
  QString home, log, conninfo, server;
  bool onFile = false;
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool more = i + 1 < args.size();
    bool ok = true;
    if (a == QLatin1String("--desks") && more) desks = args[++i].toInt(&ok);
    else if (a == QLatin1String("--seconds") && more) seconds = args[++i].toLongLong(&ok);
    else if (a == QLatin1String("--seed") && more) seed = args[++i].toULongLong(&ok);
    else if (a == QLatin1String("--think") && more) thinkMs = args[++i].toInt(&ok);
    else if (a == QLatin1String("--desk") && more) desk = args[++i].toInt(&ok);
    else if (a == QLatin1String("--home") && more && isDesk) home = args[++i];
    else if (a == QLatin1String("--log") && more && isDesk) log = args[++i];
    else if (a == QLatin1String("--conninfo") && more && isDesk) conninfo = args[++i];
    else if (a == QLatin1String("--server") && more && !isDesk) server = args[++i];
    else if (a == QLatin1String("--file") && !isDesk) onFile = true;
    else ok = false;
    if (!ok || desks == 0 || desks < -1 || seconds < 1 || thinkMs < 0 || (onFile && !server.isEmpty())) {
      std::fprintf(stderr, "usage: quovant-soak [--desks N] [--seconds S] [--think MS] [--seed K] "
                           "[--file | --server CONNINFO]\n");
      return 2;
    }
  }
  if (desks < 0) desks = onFile ? 1 : 4;
  if (isDesk) return RunDesk(desk, home, conninfo, seconds, thinkMs, seed, log);
  return RunParent(desks, seconds, thinkMs, seed, app->applicationFilePath(), onFile, server);
}
