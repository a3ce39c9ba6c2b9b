/*
 * Lets the user put together a text of job types by clicking cells in a five-column grid. Opening
 * stores the receiver, copies the type names into the grid and empties the edit line; each click
 * adds a name to that line, which can also be typed into. The result is delivered in the close
 * handler, so the OK button has nothing to do but close.
 */
#include "seekers/gzxz.h"

#include <QColor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/behaviours.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/stringgrid.h"
#include "store/tessaryDM.h"

TgzxzForm* gzxzForm = nullptr;

namespace {
constexpr int kColumns = 5;
const QString kSeparator = QStringLiteral("、");
}  // namespace

TgzxzForm::TgzxzForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gzxzForm"));
  setWindowTitle(QStringLiteral("欲从事岗位"));

  StringGrid1 = MakeNamed<StringGrid>(this, "StringGrid1");
  StringGrid1->setColCount(kColumns);
  StringGrid1->setRowCount(1);
  StringGrid1->setDefaultColWidth(98);
  StringGrid1->setDefaultRowHeight(16);
  StringGrid1->setTextColor(QColor(0, 0, 255));
  StringGrid1->setEdgePainting(true);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setToolTip(QStringLiteral("请点击选择欲从事岗位"));
  // The horizontal scroll bar is off, so all five columns have to fit: 5 * 98 = 490 pixels, plus
  // both frame edges and 20 more.
  StringGrid1->setMinimumSize(kColumns * 98 + StringGrid1->frameWidth() * 2 + 20, 240);

  Edit1 = MakeNamed<QLineEdit>(this, "Edit1");
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"), ButtonRole::Plain);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QStringLiteral("求职内容："), this));
  bottom->addWidget(Edit1, 1);
  bottom->addWidget(BitBtn1);

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(8, 8, 8, 8);
  top->addWidget(StringGrid1, 1);
  top->addLayout(bottom);

  Connect(StringGrid1, &StringGrid::MouseDown, this, &TgzxzForm::StringGrid1MouseDown);
  Connect(BitBtn1, this, &TgzxzForm::BitBtn1Click);
  ConnectClose(this, this, &TgzxzForm::FormClose);

  MakeFixedDialog(this);
  InstallEnterNavigation(this, EnterVariant::ButtonsOnly);
  IgnoreEscape(this);
}

TgzxzForm::~TgzxzForm() {
  if (gzxzForm == this) gzxzForm = nullptr;
}

void TgzxzForm::OpenPicker(std::function<void(const QString&)> receiver) {
  receiver_ = std::move(receiver);
  // Back to one blank row, so that an empty type list does not show the names of an earlier
  // opening.
  StringGrid1->setRowCount(1);
  StringGrid1->setColCount(kColumns);
  for (int c = 0; c < kColumns; ++c) StringGrid1->setCell(c, 0, QString());

  db::DataSet* types = tessaryDMForm->ADODS_gzsz;
  types->close();
  types->open();
  const int n = types->recordCount();
  if (n > 0) {
    // Rounds up to whole rows: 12 types give 2 + 1 = 3 rows, 10 types exactly 2.
    StringGrid1->setRowCount(n / kColumns + (n % kColumns ? 1 : 0));
    const int name = types->fieldIndex(QStringLiteral("工种名称"));
    // Fills row by row: the type at index 7 lands in column 2 of row 1.
    for (int i = 0; i < n; ++i)
      StringGrid1->setCell(i % kColumns, i / kColumns, types->value(i, name).toString());
  }
  types->close();

  Edit1->clear();
  ShowModal(this);
}

void TgzxzForm::StringGrid1MouseDown(int col, int row) {
  if (col < 0 || row < 0 || col >= StringGrid1->colCount() || row >= StringGrid1->rowCount())
    return;
  const QString cell = StringGrid1->cell(col, row);
  // Cells left over in the last row are blank and add nothing.
  if (cell.isEmpty()) return;
  const QString t = Edit1->text().trimmed();
  if (t.isEmpty())
    Edit1->setText(cell);
  else if (!t.contains(cell))
    Edit1->setText(t + kSeparator + cell);
}

void TgzxzForm::BitBtn1Click() { close(); }

// However the picker closes, its text goes to the receiver.
void TgzxzForm::FormClose() {
  // If nothing was picked or typed, the receiver gets an empty string.
  if (receiver_) receiver_(Edit1->text().trimmed());
}

