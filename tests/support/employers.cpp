/*
 * Opens the program's windows on a fresh home and adds employers, openings and referrals for
 * tests, filling the columns a test does not choose with fixed values. The rows go straight in by
 * SQL, past the program's own data sets, so a list that is already open has to be reread to show
 * them.
 */
#include "support/employers.h"

#include <QHeaderView>
#include <QStringList>
#include <QtTest>

#include "app/startup.h"
#include "platform/db/dataset.h"
#include "platform/widgets/dbgrid.h"
#include "store/tessaryDM.h"

std::unique_ptr<TestHome> OpenEmployerWindows() {
  auto home = std::make_unique<TestHome>();
  home->openDataModule();
  CreateAllWindows();
  return home;
}

void CloseEmployerWindows(std::unique_ptr<TestHome>& home) {
  // The program shuts down first, while the home it runs on still exists.
  ShutDown();
  home.reset();
}

int AddEmployer(TestHome& h, const QString& name, const QString& brief) {
  h.exec(QStringLiteral("insert into [单位登记] ([登记时间],[单位名称],[单位地址],[乘车路线],[联系人],"
                        "[联系方式],[执照注册号],[主营项目简介],[备注]) values (?,?,?,?,?,?,?,?,?)"),
         {QStringLiteral("2021-03-04"), name, QStringLiteral("某路1号"), QString(),
          QStringLiteral("王经理"), QStringLiteral("5550001"), QString(), brief, QString()});
  // The largest key is the new row's, provided nothing else inserts in between.
  return h.scalar(QStringLiteral("select max([编号]) from [单位登记]")).toInt();
}

int AddOpening(TestHome& h, const QString& employer, const QString& job, const QString& status) {
  h.exec(QStringLiteral("insert into [用工登记] ([登记时间],[状态],[工作地点],[岗位名称],[性别],"
                        "[学历],[工资]) values (?,?,?,?,?,?,?)"),
         {QStringLiteral("2021-03-05"), status, employer, job, QStringLiteral("不限"),
          QStringLiteral("高中"), QString()});
  return h.scalar(QStringLiteral("select max([编号]) from [用工登记]")).toInt();
}

void AddReferral(TestHome& h, const QString& seeker, const QString& employer, const QString& job) {
  h.exec(QStringLiteral("insert into [职介登记] ([编号],[介绍时间],[求职人员],[招工单位],[招工工种],"
                        "[介绍结果],[说明]) values (?,?,?,?,?,?,?)"),
         {1, QStringLiteral("2021-03-06"), seeker, employer, job, QStringLiteral("介绍中"),
          QString()});
}

QString Column(DBGrid* grid, const QString& column) {
  db::DataSet* ds = grid->dataSet();
  // No data set, a closed one and an empty one all give an empty string. Rows holding A and B give
  // "A B".
  if (!ds || !ds->active()) return QString();
  const int f = ds->fieldIndex(column);
  QStringList out;
  for (int r = 0; r < ds->recordCount(); ++r) out << ds->value(r, f).toString();
  return out.join(QLatin1Char(' '));
}
