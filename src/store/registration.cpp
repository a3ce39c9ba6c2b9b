/*
 * Holds the insert statements as strings built on the first call and returned by reference. Values
 * are bound by name in column order, so a new column needs its parameter too; the generated key 编号
 * is left to the database.
 */
#include "store/registration.h"

namespace registration {

const QString& SeekerInsertSql() {
  static const QString sql = QStringLiteral(
      "insert into [求职登记] ([姓名],[状态],[性别],[交费],[身份证号],[出生日期],[身高],[专业],"
      "[学历],[毕业时间],[固话],[手机],[QQ],[电子邮箱],[登记时间],[欲从事岗位],[家庭住址],"
      "[待遇要求],[求职区域意向],[工作经历],[备注],[照片])"
      " values(:xm,:zt,:xb,:jf,:sfzh,:csrq,:sg,:zy,:xl,:bysj,:gh,:sj,:qq,:dzyx,:djsj,:ycsgw,"
      ":jtzz,:dyyq,:qzqyyx,:gzjl,:bz,:zp)");
  return sql;
}

const QString& EmployerInsertSql() {
  static const QString sql = QStringLiteral(
      "insert into [单位登记] ([登记时间],[单位名称],[单位地址],[乘车路线],[联系人],[联系方式],"
      "[执照注册号],[主营项目简介],[备注]) values(:djsj,:dwmc,:dwdz,:cclx,:lxr,:lxfs,:zzzch,"
      ":zyxmjj,:bz)");
  return sql;
}

}  // namespace registration
