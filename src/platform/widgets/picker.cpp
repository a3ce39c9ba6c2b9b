/*
 * Builds a search-and-pick dialog from a shape description and runs it over a dataset. The
 * constructor creates the fields, grid and note and connects them; OpenList then empties the
 * fields, reopens the list and shows the dialog modally. Typing rebuilds the filter from all
 * fields, and a double-click passes the current row to the subclass's Picked, which can end the
 * pick through Finish. `fields_`, `columns_` and the shape's searches run parallel, index for
 * index.
 */
#include "platform/widgets/picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/filter.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/fieldtable.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"

PickerForm::PickerForm(QWidget* parent, const PickerShape& shape) : QDialog(parent) {
  setObjectName(QString::fromLatin1(shape.name));
  setWindowTitle(shape.title);

  prompt_ = MakeNamed<QLabel>(this, shape.promptName, QStringLiteral("快速搜索："));
  if (!shape.promptStyle.isEmpty()) prompt_->setStyleSheet(shape.promptStyle);
  bool captioned = false;
  for (const PickerSearch& s : shape.searches) {
    fields_ << MakeNamed<QLineEdit>(this, s.name);
    columns_ << s.column;
    // One caption is enough to put all the fields into the framed panel; a field without its own
    // then gets an empty label.
    captioned = captioned || !s.caption.isEmpty();
  }
  grid_ = MakeGrid(this, "DBGrid1");
  if (shape.gridSize.isValid()) grid_->setFixedSize(shape.gridSize);
  note_ = MakeNamed<QLabel>(this, shape.noteName, shape.note);
  if (!shape.noteStyle.isEmpty()) note_->setStyleSheet(shape.noteStyle);

  auto* top = new QHBoxLayout;
  top->addWidget(prompt_);
  if (captioned) {
    auto* panel = MakeNamed<QFrame>(this, "Panel1");
    panel->setFrameShape(shape.panelShape);
    panel->setFrameShadow(shape.panelShadow);
    auto* search = new QHBoxLayout(panel);
    search->setContentsMargins(shape.panelMargin, 4, shape.panelMargin, 4);
    for (int i = 0; i < fields_.size(); ++i) {
      if (i > 0) search->addSpacing(shape.searchGap);
      search->addWidget(new QLabel(shape.searches[i].caption, panel));
      search->addWidget(fields_[i], shape.searches[i].stretch);
    }
    top->addWidget(panel, 1);
  } else {
    for (int i = 0; i < fields_.size(); ++i) top->addWidget(fields_[i], shape.searches[i].stretch);
  }

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(shape.margin, shape.margin, shape.margin, shape.margin);
  box->addLayout(top);
  if (shape.gridSize.isValid())
    box->addWidget(grid_);
  else
    box->addWidget(grid_, 1);
  box->addWidget(note_);

  QList<QWidget*> order(fields_.begin(), fields_.end());
  order << grid_;
  SetTabOrder(order);
  for (QLineEdit* field : fields_)
    Connect(field, &QLineEdit::textChanged, this, &PickerForm::SearchChanged);
  Connect(grid_, &DBGrid::DblClick, this, &PickerForm::RowDoubleClicked);
  ConnectClose(this, this, &PickerForm::Release);
  InstallEnterNavigation(this, EnterVariant::ButtonsOnly);
  IgnoreEscape(this);
  resize(shape.size);
  MakeFixedDialog(this);
}

void PickerForm::SetInputMethodName(const QString& name) {
  for (QLineEdit* field : fields_) SetImeName(field, name);
}

void PickerForm::SetList(db::DataSet* list) {
  list_ = list;
  if (grid_->dataSet() != list) grid_->setDataSet(list);
}

void PickerForm::OpenList(db::DataSet* list, const std::function<void(DBGrid*)>& layOut) {
  // Set first, because SearchChanged, RowDoubleClicked and Release all work on `list_`.
  SetList(list);
  {
    // The list is closed while the fields empty, so emptying them filters nothing.
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(size_t(fields_.size()));
    for (QLineEdit* field : fields_) blockers.emplace_back(field);
    list->close();
    list->setFiltered(false);
    for (QLineEdit* field : fields_) field->clear();
  }
  // The blockers are gone by now, so typing filters the list again.
  list->open();
  if (layOut) layOut(grid_);
  if (!fields_.isEmpty()) fields_.first()->setFocus();
  ShowModal(this);
}

// Blank fields add no condition. With text in the first and third of three fields, two conditions
// are joined by one " and ". The typed text is appended after arg() has filled in the column, so a
// "%1" typed by the operator is not taken for a placeholder.
void PickerForm::SearchChanged() {
  if (!list_ || !list_->active()) return;
  QStringList conditions;
  for (int i = 0; i < fields_.size(); ++i) {
    const QString text = fields_[i]->text().trimmed();
    if (!text.isEmpty())
      conditions << QStringLiteral("[%1] like ").arg(columns_[i]) + db::ContainsLiteral(text);
  }
  list_->filterBy(conditions.join(QStringLiteral(" and ")));
}

void PickerForm::RowDoubleClicked() {
  // `list_` turns null by itself when the dataset is destroyed, so the test also covers a list
  // that has gone.
  if (!list_ || !list_->active() || list_->recordCount() == 0) return;
  Picked(*list_);
}

void PickerForm::Release() {
  if (!list_) return;
  list_->setFiltered(false);
  list_->close();
}

// The list is already closed when `handOver` runs, so Picked must copy the values it needs out of
// the row beforehand, as captures by value do.
void PickerForm::Finish(const std::function<void()>& handOver) {
  Release();
  if (handOver) handOver();
  close();
}
