// Figures of the program on a PostgreSQL server: the file moved onto it, the seeker list
// against a bare libpq loop, a keystroke in its filter, a referral, and the open list showing
// another desk's new seeker.
#include <libpq-fe.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_common.h"
#include "cluster.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/translate.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "referrals/zjdj.h"
#include "seekers/qzry.h"
#include "store/oplog.h"
#include "store/schema.h"
#include "store/session.h"
#include "store/tessaryDM.h"
#include "store/transfer.h"

namespace {

// Every row and column through libpq in single-row mode, as the data layer reads, touching
// each value.
std::uint64_t BareServerRead(PGconn* conn, const QString& sql) {
  // The query is written for the file's SQL dialect, so it is translated first; the loop then runs
  // the first resulting statement.
  const auto t = db::engine::TranslateForServer(sql);
  PQsendQueryParams(conn, t->statements[0].sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
  // Must follow the send directly, before the first PQgetResult; otherwise libpq gathers the whole
  // result in memory before handing over a row.
  PQsetSingleRowMode(conn);
  std::uint64_t sum = 0;
  // Read until null, as the connection takes no new command before that. Each row comes as a
  // result of its own, and a last one without rows ends the set.
  while (PGresult* r = PQgetResult(conn)) {
    const int n = PQnfields(r);
    for (int row = 0; row < PQntuples(r); ++row)
      for (int c = 0; c < n; ++c)
        if (!PQgetisnull(r, row, c)) {
          const int bytes = PQgetlength(r, row, c);
          // Length plus first byte: "AB" adds 2 + 65 = 67, an empty value 0. The caller prints a
          // digit of the sum, so the reads cannot be optimized away.
          sum += std::uint64_t(bytes) + (bytes ? std::uint8_t(PQgetvalue(r, row, c)[0]) : 0);
        }
    PQclear(r);
  }
  return sum;
}

// The schema's tables the benchmark file lacks, empty.
void CompleteSchema(const BenchEnv& env) {
  db::Connection c;
  c.open(env.dbFile, env.key);
  for (const schema::Table& t : schema::Tables()) {
    QStringList columns;
    for (const schema::Column& col : t.columns) columns << u'[' + col.name + QStringLiteral("] ") + col.type;
    // Tables already in the file keep their rows; only absent ones are created.
    c.exec(QStringLiteral("create table if not exists [%1] (%2)").arg(t.name, columns.join(u',')));
  }
}

// Appends a valid chain of `n` lines after the server's last one, as the program writes them,
// through COPY.
bool FillServerChain(PGconn* conn, int n) {
  // Always one row: the highest ID and the last line's check. An empty log gives 0 and an empty
  // text, so the chain then starts at ID 1.
  PGresult* last = PQexec(conn, "select coalesce(max(\"ID\"), 0), "
                                "coalesce((select \"校验\" from \"操作日志\" order by \"ID\" desc limit 1), '') "
                                "from \"操作日志\"");
  if (PQresultStatus(last) != PGRES_TUPLES_OK) {
    std::fprintf(stderr, "server chain: %s", PQresultErrorMessage(last));
    PQclear(last);
    return false;
  }
  const qint64 first = QByteArray(PQgetvalue(last, 0, 0)).toLongLong() + 1;
  QString previous = QString::fromUtf8(PQgetvalue(last, 0, 1));
  // Cleared only after both values are copied, as PQgetvalue points into the result.
  PQclear(last);
  PGresult* r = PQexec(conn, "copy \"操作日志\" from stdin");
  const bool copying = PQresultStatus(r) == PGRES_COPY_IN;
  PQclear(r);
  if (!copying) return false;
  QByteArray buffer;
  for (qint64 i = first; i < first + n; ++i) {
    const QStringList f = BenchLogFields(i);
    // Each check is computed from the one before it, so the lines must be made strictly in ID
    // order.
    previous = oplog::LineCheck(previous, f);
    // COPY's text format: tabs between columns, a newline after each row. No column list is given,
    // so the fields must follow the table's column order with the check last, and must hold no
    // tab, newline or backslash.
    buffer += (f.join(u'\t') + u'\t' + previous + u'\n').toUtf8();
    // Sends whenever more than 1 MiB (1048576 bytes) has gathered, so a million lines never sit in
    // memory together.
    if (buffer.size() > (1 << 20)) {
      PQputCopyData(conn, buffer.constData(), int(buffer.size()));
      buffer.clear();
    }
  }
  PQputCopyData(conn, buffer.constData(), int(buffer.size()));
  PQputCopyEnd(conn, nullptr);
  bool ok = true;
  // The server reports the outcome of the COPY only after its end is sent, so a rejected row shows
  // up here. Reading to null also frees the connection for the next command.
  while (PGresult* done = PQgetResult(conn)) {
    if (PQresultStatus(done) != PGRES_COMMAND_OK) {
      std::fprintf(stderr, "server chain: %s", PQresultErrorMessage(done));
      ok = false;
    }
    PQclear(done);
  }
  return ok;
}

}  // namespace

// `given` is a connection string for a running server; when it is empty a cluster is started for
// the run. The work happens in a database created here and dropped at the end.
void RunServerBenchmarks(const BenchEnv& env, const QString& given) {
  bench::Cluster cluster;
  QString admin = given;
  if (admin.isEmpty()) {
    if (!cluster.start()) return;
    admin = cluster.conninfo();
  }
  // The process id keeps two runs on the same server from using the same database.
  const QString name = QStringLiteral("quovant_bench_%1").arg(QCoreApplication::applicationPid());
  try {
    db::Connection a;
    a.openServer(admin, QStringLiteral("quovant-bench"));
    a.exec(QStringLiteral("create database %1").arg(name));
  } catch (const db::DbError& e) {
    std::fprintf(stderr, "server: %s\n", qPrintable(e.message()));
    return;
  }
  // Adding " dbname=" works only on the keyword=value form of a connection string, so `given` must
  // not be a URI.
  const QString conninfo = admin + QStringLiteral(" dbname=") + name;
  // Has to come before the move, so that the file holds every table of the schema when it is
  // copied.
  CompleteSchema(env);

  // server_move_s: the whole file onto the empty database.
  {
    db::Connection server;
    server.openServer(conninfo, QStringLiteral("quovant-bench"));
    QElapsedTimer t;
    t.start();
    const MoveReport report = MoveFileToServer(env.dbFile, env.key, server);
    const double s = double(t.elapsed()) / 1000.0;
    std::fprintf(stderr, "%s\n", qPrintable(report.summary));
    PrintFigure(QStringLiteral("server_move_s"), s, QStringLiteral("s"), 20);
  }

  tessaryDMForm = new TtessaryDMForm;
  tessaryDMForm->mainADOC->openServer(conninfo, QStringLiteral("quovant-bench"));
  SetMessageResponder([](const Message& m) {
    std::fprintf(stderr, "server: unexpected message: %s\n", qPrintable(m.text));
    return MsgResult::Ok;
  });
  qzryForm = new TqzryForm;
  zjdjForm = new TzjdjForm;
  // A second connection beside the program's own: first for the plain libpq loop, later as the
  // other desk that adds seekers.
  db::Connection bare;
  bare.openServer(conninfo, QStringLiteral("quovant-bench bare"));

  // server_list_open_ratio and server_keystroke_ms.
  std::vector<double> open, plain;
  std::uint64_t sink = 0;
  for (int i = 0; i < kRuns; ++i) {
    // The plain loop and the window take turns, so a change in the machine's load affects both
    // sides of the ratio.
    plain.push_back(MedianMs(1, [&] { sink += BareServerRead(bare.serverHandle(), kSeekerList); }));
    open.push_back(TimeOpenList());
  }
  double keystrokeMs = 0;
  int welders = 0;
  // The keystrokes need an open list, so they run inside the handler, before OpenList returns.
  SetModalHandler([&](QDialog*) {
    keystrokeMs = Keystrokes(&welders);
    return 0;
  });
  qzryForm->OpenList();
  SetModalHandler({});
  std::fprintf(stderr, "server list open: %.1f ms, bare libpq loop %.1f ms (%llu); %d rows for 焊工\n",
               Median(open), Median(plain), static_cast<unsigned long long>(sink % 10), welders);
  PrintFigure(QStringLiteral("server_list_open_ratio"), Median(open) / Median(plain),
              QStringLiteral("x"), 1.5);
  PrintFigure(QStringLiteral("server_keystroke_ms"), keystrokeMs, QStringLiteral("ms"), 16);

  // server_referral_ms: the referral with its transaction and the list's refresh.
  db::DataSet* seekers = tessaryDMForm->ADODS_qzdj;
  // This handler returns at once, so OpenList comes back without waiting for an operator; the list
  // is then opened and laid out for the referrals.
  SetModalHandler([](QDialog*) { return 0; });
  qzryForm->OpenList();
  SetModalHandler({});
  seekers->open();
  qzryForm->LayoutSeekerGrid();
  qzryForm->ShowSeekerRecords();
  std::vector<int> waiting;
  const int status = seekers->fieldIndex(QStringLiteral("状态"));
  for (int r = 0; r < seekers->recordCount() && waiting.size() < 50; ++r)
    if (seekers->value(r, status).toString() == schema::kWaiting) waiting.push_back(r);
  // Without a waiting seeker the figure is left out; the check also keeps the modulo below from
  // dividing by zero.
  if (!waiting.empty()) {
    size_t next = 0;
    auto prepare = [&] { FillBenchReferral(seekers, waiting[next++ % waiting.size()]); };
    prepare();
    const double referralMs = MedianMs(kRuns, [&] { zjdjForm->BitBtn1Click(); }, prepare);
    PrintFigure(QStringLiteral("server_referral_ms"), referralMs, QStringLiteral("ms"), 800);
  }

  // refresh_after_other_desk_ms: another connection commits one seeker; the time until the open
  // list shows it at its top (newest first).
  {
    std::vector<double> waits;
    int listed = 0;
    SetModalHandler([&](QDialog* w) {
      if (w != qzryForm) return 0;
      listed = seekers->recordCount();
      const int name = seekers->fieldIndex(QStringLiteral("姓名"));
      for (int i = 0; i < kRuns; ++i) {
        // A new name each round, so the previous newcomer, still in the top row, is not taken for
        // this one.
        const QString newcomer = QStringLiteral("其他工作站%1").arg(i);
        bare.exec(QStringLiteral("insert into [求职登记] ([姓名],[状态],[性别],[交费],[登记时间]) "
                                 "values ('%1','待介绍','男',0,'2021-06-01')").arg(newcomer));
        QElapsedTimer t;
        t.start();
        // The list can refresh only while events are handled, so the wait pumps them in short
        // slices, for ten seconds at most.
        while (t.elapsed() < 10000 && seekers->value(0, name).toString() != newcomer)
          QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The loop ends on arrival or on timeout, so the row is checked once more; a timeout
        // counts as 10000 ms.
        waits.push_back(seekers->value(0, name).toString() == newcomer ? double(t.nsecsElapsed()) / 1e6
                                                                       : 10000.0);
      }
      return 0;
    });
    qzryForm->OpenList();
    SetModalHandler({});
    std::fprintf(stderr, "list of %d seekers: another desk's seeker shown after %.0f ms (median)\n",
                 listed, Median(waits));
    PrintFigure(QStringLiteral("refresh_after_other_desk_ms"), Median(waits), QStringLiteral("ms"), 1000);
  }

  // server_log_write_ms and server_log_verify_s: the log line's cost in a referral over a
  // chain of a million lines, and the whole chain checked.
  constexpr int kChainLines = 1000000;
  // If the chain cannot be filled, both log figures are left out.
  if (FillServerChain(bare.serverHandle(), kChainLines)) {
    operatorName = QStringLiteral("张丽");
    PrintFigure(QStringLiteral("server_log_write_ms"), LogWriteCost(1), QStringLiteral("ms"), 2);
    oplog::Verdict verdict;
    const double verifyMs =
        MedianMs(3, [&] { verdict = oplog::Verify(*tessaryDMForm->mainADOC); });
    // Compared with `<` because the log may hold more than the million lines added here, such as
    // lines from before the fill.
    if (!verdict.intact || verdict.lines < kChainLines)
      std::fprintf(stderr, "server log verify: unexpected verdict: %s\n",
                   qPrintable(oplog::VerdictText(verdict)));
    std::fprintf(stderr, "server log verify: %lld lines\n", static_cast<long long>(verdict.lines));
    PrintFigure(QStringLiteral("server_log_verify_s"), verifyMs / 1000, QStringLiteral("s"), 5);
    operatorName.clear();
  }

  // The referral form goes first; DestroyList then removes the list window and the data module.
  delete zjdjForm;
  zjdjForm = nullptr;
  DestroyList();
  bare.close();
  try {
    db::Connection a;
    // Connects with the admin string, since a database cannot be dropped from a session connected
    // to it.
    a.openServer(admin, QStringLiteral("quovant-bench"));
    // `force` ends sessions still connected to the database, which would otherwise make the drop
    // fail.
    a.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
  } catch (const db::DbError&) {
  }
}
