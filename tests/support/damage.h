#pragma once
// Damaged database files that both the file check and start-up refuse: rows of a Qt Test data
// table with the columns "damage" (a statement run on the file, or "bytes:N" for a file of N
// bytes) and "expected" (a part of the refusal's text).
#include <QString>
#include <QtTest>

inline void AddDamagedFileRows() {
  QTest::newRow("1-byte file") << "bytes:1" << QStringLiteral("不是整数个数据库页");
  QTest::newRow("1500-byte file") << "bytes:1500" << QStringLiteral("不是整数个数据库页");
  QTest::newRow("missing table") << "drop table [求职登记]"
                                 << QStringLiteral("数据库结构不完整：缺少求职登记表");
  QTest::newRow("missing column")
      << "create table x as select [编号],[职员姓名],[职员编号],[电话号码],[手机号码],[所在部门] "
         "from [工作人员]; drop table [工作人员]; alter table x rename to [工作人员]"
      << QStringLiteral("数据库结构不完整：缺少工作人员.操作密码列");
  QTest::newRow("foreign trigger")
      << "create trigger [改密码] after insert on [求职登记] begin "
         "update [工作人员] set [操作密码]='1'; end"
      << QStringLiteral("数据库中含有本系统不使用的对象：触发器“改密码”，为安全起见不能使用该文件。");
  QTest::newRow("foreign view")
      << "alter table [求职登记] rename to [旧]; create view [求职登记] as select * from [旧]"
      << QStringLiteral("数据库中含有本系统不使用的对象：");
}
