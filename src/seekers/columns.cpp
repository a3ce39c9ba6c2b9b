/*
 * Gives the grids that list seekers one common set of column widths, keyed by field name.
 */
#include "seekers/columns.h"

#include "platform/widgets/dbgrid.h"

void LayOutSeekerColumns(DBGrid* grid, bool showHistory) {
  grid->centerTitles();
  // A width of -1 hides a column, so showHistory only switches 工作经历 between 150 and -1; the other
  // columns are the same for each caller.
  grid->setColumnLayout({{"编号", -1},     {"姓名", 80},          {"状态", 60},
                         {"性别", 60},     {"交费", 60},          {"身份证号", 120},
                         {"出生日期", 80}, {"身高", 80},          {"专业", 100},
                         {"学历", 80},     {"毕业时间", 80},      {"固话", 80},
                         {"手机", 80},     {"QQ", 80},            {"电子邮箱", 80},
                         {"登记时间", 80}, {"欲从事岗位", 150},   {"家庭住址", 120},
                         {"待遇要求", 150}, {"求职区域意向", 100},
                         {"工作经历", showHistory ? 150 : -1},
                         {"备注", 150},    {"照片", -1}});
}
