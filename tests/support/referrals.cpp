/*
 * Writes seekers, employers and referrals straight into their tables through the TestHome and
 * returns the number of each new row. Tests pass a seeker's number on to AddReferral and later to
 * StatusOf to see what the program made of it.
 */
#include "support/referrals.h"

#include <QStringList>
#include <QtTest>

#include "platform/db/dataset.h"
#include "platform/widgets/dbgrid.h"
#include "support/employers.h"
#include "support/fixture.h"

int AddSeeker(TestHome& h, const QString& name, const QString& status, const QString& jobs,
              const QString& mobile) {
  h.exec(QStringLiteral("insert into [求职登记] ([姓名],[状态],[性别],[交费],[身高],[手机],"
                        "[欲从事岗位],[登记时间]) values (?,?,?,?,?,?,?,?)"),
         {name, status, QStringLiteral("男"), 0.0, 0.0, mobile, jobs,
          QStringLiteral("2021-06-01")});
  // The highest number is taken to be the row just inserted, which holds as long as numbers ascend
  // and nothing else inserts in between. The other two helpers rely on the same.
  return h.scalar(QStringLiteral("select max([编号]) from [求职登记]")).toInt();
}

int AddEmployer(TestHome& h, const QString& name, const QString& contact, const QString& way) {
  h.exec(QStringLiteral("insert into [单位登记] ([单位名称],[联系人],[联系方式],[登记时间]) "
                        "values (?,?,?,?)"),
         {name, contact, way, QStringLiteral("2021-05-01")});
  return h.scalar(QStringLiteral("select max([编号]) from [单位登记]")).toInt();
}

int AddReferral(TestHome& h, int seekerNo, const QString& seeker, const QString& result,
                const QString& date, const QString& employer, const QString& job,
                const QString& remark) {
  // [编号] here is the seeker's number; the referral's own key is [ID], which is returned.
  h.exec(QStringLiteral("insert into [职介登记] ([介绍时间],[编号],[求职人员],[招工单位],"
                        "[招工工种],[介绍结果],[说明]) values (?,?,?,?,?,?,?)"),
         {date, seekerNo, seeker, employer, job, result, remark});
  return h.scalar(QStringLiteral("select max([ID]) from [职介登记]")).toInt();
}

QString StatusOf(TestHome& h, int seekerNo) {
  // An unknown number gives an empty string rather than an error.
  return h.scalar(QStringLiteral("select [状态] from [求职登记] where [编号]=?"), {seekerNo})
      .toString();
}
