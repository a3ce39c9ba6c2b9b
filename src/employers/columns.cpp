/*
 * Gives two kinds of grid their columns, one for job openings and one for employers, as lists of
 * titles with widths. The caller passes its own grid, which must not be null.
 */
#include "employers/columns.h"

#include "platform/widgets/dbgrid.h"

void LayOutOpeningColumns(DBGrid* grid) {
  grid->centerTitles();
  grid->setColumnLayout({{"编号", -1},       {"登记时间", 80},   {"状态", 60},
                         {"工作地点", 120},  {"岗位名称", 100},  {"性别", 80},
                         {"年龄要求", 100},  {"学历", 80},       {"专业", 100},
                         {"外语要求", 80},   {"工作经验", 80},   {"其它条件", 100},
                         {"工资", 80},       {"提成", 80},       {"休息日", 80},
                         {"工作时间", 80},   {"保险", 80},       {"公积金", 80},
                         {"试用期时间", 100}, {"试用期待遇", 100}, {"食宿", 80},
                         {"交通", 80},       {"其它待遇", 100}});
}

// showBrief changes only the value for 主营项目简介: 120 when true, otherwise -1, the same value 编号 has.
// The entry stays in the list either way, so the order of the others does not shift.
void LayOutEmployerColumns(DBGrid* grid, bool showBrief) {
  grid->centerTitles();
  grid->setColumnLayout({{"编号", -1},
                         {"登记时间", 80},
                         {"单位名称", 120},
                         {"单位地址", 120},
                         {"乘车路线", 120},
                         {"联系人", 80},
                         {"联系方式", 120},
                         {"执照注册号", 100},
                         {"主营项目简介", showBrief ? 120 : -1},
                         {"备注", 150}});
}
