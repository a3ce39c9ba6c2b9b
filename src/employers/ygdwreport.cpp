#include "employers/ygdwreport.h"

#include "store/tessaryDM.h"

TygdwreportForm* ygdwreportForm = nullptr;

namespace {

// Box left and width, the column (also the heading) and the heading's left, in mm; a value
// starts 2.1 mm into its box, and heading and value stop 0.4 mm short of its right edge.
struct Column {
  double left, width;
  const char16_t* name;
  double headingLeft;
};
QList<ListColumn> EmployerColumns() {
  constexpr Column kColumns[] = {
      {0, 39.7, u"单位名称", 12.7},      {39.7, 39.7, u"单位地址", 52.9},
      {79.4, 31.8, u"乘车路线", 88.9},   {111.1, 18.5, u"联系人", 115.4},
      {129.6, 31.8, u"联系方式", 139.2}, {161.4, 23.8, u"执照注册号", 165.1},
  };
  constexpr double kValueInset = 2.1;
  constexpr double kRightPad = 0.4;
  QList<ListColumn> out;
  for (const Column& c : kColumns) {
    const QString name = QString::fromUtf16(c.name);
    out.append({name, name, c.left, c.width, c.headingLeft,
                c.left + c.width - c.headingLeft - kRightPad, c.left + kValueInset,
                c.width - kValueInset - kRightPad});
  }
  return out;
}

}  // namespace

TygdwreportForm::TygdwreportForm(QWidget* parent)
    : ListReportForm(
          parent,
          {"ygdwreportForm", QStringLiteral("用工单位列表"), QStringLiteral("用工单位列表"),
           report::Orientation::Portrait, 15, 15, 12, 12, EmployerColumns(), 2.1},
          tessaryDMForm->ADODS_dwdjds) {}
