/*
 * Decides whether a row of an imported file can be registered as a job seeker or an employer. A
 * file's titles are first mapped to target columns, and the row's texts are then passed in the
 * order of that target list. The checker tests them field by field, next against the keys already
 * in the database, and last against the keys of rows it accepted earlier. The first failure
 * becomes the verdict, so rows must come in file order and each only once per pass.
 */
#include "store/importcheck.h"

#include <QRegularExpression>

#include "platform/db/dataset.h"
#include "platform/db/value.h"
#include "platform/os/clock.h"
#include "store/idcard.h"
#include "store/seekercheck.h"

namespace importcheck {

namespace {

// Inner blanks go as well, both ASCII and full-width, so a title spaced out as "姓 名：" is reduced
// to "姓名".
QString Bare(const QString& title) {
  QString t = title;
  t.remove(QLatin1Char(' '));
  t.remove(QChar(0x3000));
  t = t.trimmed();
  while (t.endsWith(QChar(0xFF1A)) || t.endsWith(QLatin1Char(':'))) t.chop(1);
  return t;
}

// Positions of the seeker targets that the checks read.
enum SeekerAt { kName = 0, kSex = 1, kId = 2, kBirth = 3, kHeight = 4, kGraduated = 7,
                kRegistered = 12, kJobs = 13 };
// The values of both enums are positions in the lists of Targets(); adding or moving an entry
// there means renumbering here. Position 3, for example, is skipped because no check reads 乘车路线.
enum EmployerAt { kEmpRegistered = 0, kEmpName = 1, kEmpAddress = 2, kEmpContact = 4,
                  kEmpPhone = 5 };

}  // namespace

// The lists are built once and handed out by reference. Their order is a contract: MatchTitle
// returns an index into them and Verdict expects its values in the same order.
const std::vector<Target>& Targets(Kind kind) {
  static const std::vector<Target> seekers = {
      {"姓名", "xm", Type::Text, "姓名"},
      {"性别", "xb", Type::Text, "性别"},
      {"身份证号", "sfzh", Type::Text, "身份证号"},
      {"出生日期", "csrq", Type::Date, "出生日期"},
      {"身高", "sg", Type::Number, "身高"},
      {"专业", "zy", Type::Text, "专业"},
      {"学历", "xl", Type::Text, "学历"},
      {"毕业时间", "bysj", Type::Date, "毕业时间"},
      {"固话", "gh", Type::Text, "固话"},
      {"手机", "sj", Type::Text, "手机"},
      {"QQ", "qq", Type::Text, "QQ号码"},
      {"电子邮箱", "dzyx", Type::Text, "电子邮箱"},
      {"登记时间", "djsj", Type::Date, ""},
      {"欲从事岗位", "ycsgw", Type::Text, "欲从事岗位"},
      {"家庭住址", "jtzz", Type::Text, "家庭住址"},
      {"待遇要求", "dyyq", Type::Text, "待遇要求"},
      {"求职区域意向", "qzqyyx", Type::Text, "求职区域"},
      {"工作经历", "gzjl", Type::Text, "工作经历"},
      {"备注", "bz", Type::Text, "备注"},
  };
  static const std::vector<Target> employers = {
      {"登记时间", "djsj", Type::Date, ""},
      {"单位名称", "dwmc", Type::Text, "单位名称"},
      {"单位地址", "dwdz", Type::Text, "单位地址"},
      {"乘车路线", "cclx", Type::Text, "乘车路线"},
      {"联系人", "lxr", Type::Text, "联系人"},
      {"联系方式", "lxfs", Type::Text, "联系方式"},
      {"执照注册号", "zzzch", Type::Text, "执照注册号"},
      {"主营项目简介", "zyxmjj", Type::Text, "主营项目简介"},
      {"备注", "bz", Type::Text, "备注"},
  };
  return kind == Kind::Seekers ? seekers : employers;
}

// The comparison is exact, including case. "QQ号码：" loses its colon, equals the caption of the
// eleventh seeker entry and gives 10.
int MatchTitle(Kind kind, const QString& title) {
  const QString bare = Bare(title);
  if (bare.isEmpty()) return -1;
  const std::vector<Target>& targets = Targets(kind);
  for (size_t i = 0; i < targets.size(); ++i)
    if (bare == targets[i].column || (!targets[i].caption.isEmpty() && bare == targets[i].caption))
      return int(i);
  return -1;
}

bool IsHeight(const QString& text) {
  static const QRegularExpression plain(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
  if (!plain.match(text).hasMatch()) return false;
  const double h = text.toDouble();
  return h >= 0 && h <= 300;
}

QDate ParseCellDate(const QString& text) { return db::ParseDate(text, db::DateForm::Stored); }

Known ReadKnown(db::Connection& c, Kind kind) {
  Known k;
  db::Query q(&c);
  if (kind == Kind::Seekers) {
    // Blank numbers are left out, as they would all count as duplicates of each other. The
    // ordering makes the first holder kept below the one with the lowest 编号.
    q.setSQL(QStringLiteral("select [编号],[姓名],%1 from [求职登记] where %1<>'' order by [编号]")
                 .arg(seekercheck::kIdKey));
    q.open();
    for (int i = 0; i < q.recordCount(); ++i) {
      const QString id = q.value(i, 2).toString();
      if (!k.ids.contains(id)) k.ids.insert(id, {int(q.value(i, 0).toInt()), q.value(i, 1).toString()});
    }
  } else {
    q.setSQL(QStringLiteral("select [编号],[单位名称] from [单位登记]"));
    q.open();
    for (int i = 0; i < q.recordCount(); ++i)
      k.names.insert(q.value(i, 1).toString(), int(q.value(i, 0).toInt()));
  }
  q.close();
  return k;
}

// `known` is kept as a pointer, so it must outlive the checker; null skips the database
// comparison. Today's date is taken once, so a run that passes midnight judges all its rows by the
// same day.
Checker::Checker(Kind kind, const Known* known)
    : kind_(kind), known_(known), today_(os::Today()) {}

// An accepted row leaves its key in seen_, so asking twice about the same row reports it as a
// duplicate of itself. Call Reset before going through the rows again.
QString Checker::Verdict(const QStringList& values, int line) {
  return kind_ == Kind::Seekers ? SeekerVerdict(values, line) : EmployerVerdict(values, line);
}

QString Checker::SeekerVerdict(const QStringList& v, int line) {
  if (v[kName].isEmpty()) return QStringLiteral("缺少姓名");
  if (v[kJobs].isEmpty()) return QStringLiteral("缺少欲从事岗位");
  // Only filled cells are tested, so these dates are optional; the message takes the column name
  // from the target at the same position.
  for (int at : {kBirth, kGraduated, kRegistered})
    if (!v[at].isEmpty() && !ParseCellDate(v[at]).isValid())
      return QStringLiteral("%1不是有效的日期").arg(Targets(kind_)[size_t(at)].column);
  if (!v[kBirth].isEmpty() && ParseCellDate(v[kBirth]) > today_)
    return QStringLiteral("出生日期不能晚于今天");
  if (!v[kHeight].isEmpty() && !IsHeight(v[kHeight])) return QStringLiteral("身高必须是数字");
  if (!v[kSex].isEmpty() && v[kSex] != u"男" && v[kSex] != u"女")
    return QStringLiteral("性别只能是“男”或“女”");
  const idcard::Reading id = idcard::Read(v[kId], today_);
  // A blank ID number is allowed; such a row is accepted without any duplicate check.
  if (id.fault != idcard::Fault::None && id.fault != idcard::Fault::Blank)
    return QStringLiteral("身份证号有误：") + idcard::FaultText(id.fault);
  if (id.valid()) {
    // The same normalisation is used for looking up and remembering, so "x" and "X" at the end
    // give one key.
    const QString key = idcard::Normalised(v[kId]);
    if (known_) {
      const auto stored = known_->ids.constFind(key);
      if (stored != known_->ids.constEnd())
        return QStringLiteral("身份证号与已登记的“%1”（编号 %2）相同")
            .arg(stored->name)
            .arg(stored->no);
    }
    const auto earlier = seen_.constFind(key);
    if (earlier != seen_.constEnd()) return QStringLiteral("身份证号与第 %1 行相同").arg(*earlier);
    // Reached only when every test has passed, so a refused row never blocks a later one with the
    // same number.
    seen_.insert(key, line);
  }
  return kImportable;
}

QString Checker::EmployerVerdict(const QStringList& v, int line) {
  if (v[kEmpName].isEmpty()) return QStringLiteral("缺少单位名称");
  if (v[kEmpAddress].isEmpty()) return QStringLiteral("缺少单位地址");
  if (v[kEmpContact].isEmpty()) return QStringLiteral("缺少联系人");
  if (v[kEmpPhone].isEmpty()) return QStringLiteral("缺少联系方式");
  if (!v[kEmpRegistered].isEmpty() && !ParseCellDate(v[kEmpRegistered]).isValid())
    return QStringLiteral("登记时间不是有效的日期");
  // The name is the key exactly as given; names that differ in case or inner blanks count as
  // different employers.
  const QString& name = v[kEmpName];
  if (known_ && known_->names.contains(name)) return QStringLiteral("单位名称已登记");
  const auto earlier = seen_.constFind(name);
  if (earlier != seen_.constEnd()) return QStringLiteral("单位名称与第 %1 行相同").arg(*earlier);
  seen_.insert(name, line);
  return kImportable;
}

}  // namespace importcheck
