#pragma once
// A picker window: a list the operator narrows by typing into its search fields (each field a
// literal "contains" test on its column, all fields together) and a double-click on a row that
// hands the row over. The window gives its shape and says what a pick does:
//
//   TdwmcxzForm::TdwmcxzForm(QWidget* parent) : PickerForm(parent, kShape) { ... }
//   // OpenPicker keeps the receiver while OpenList shows the picker
//   OpenList(tessaryDMForm->ADODS_dwdj, [](DBGrid* g) { LayOutEmployerColumns(g, true); });
//   // Picked reads the row and ends the pick with the hand-over
//   Finish([=] { receiver(name, brief); });
#include <QDialog>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class DataSet;
}
class DBGrid;
class QLabel;
class QLineEdit;

struct PickerSearch {
  const char* name;  // the field's name (Edit1 …)
  QString caption;   // its caption in the framed search panel; without captions the fields
                     // stand beside the prompt, unframed
  QString column;    // the column it narrows
  int stretch = 1;
};

struct PickerShape {
  const char* name;  // the window's
  QString title;
  const char* promptName;  // the "快速搜索：" label
  const char* noteName;    // the note under the grid
  QString note;
  QList<PickerSearch> searches;
  QSize size{};      // the window's
  QSize gridSize{};  // a grid of fixed size; empty: the grid takes the room left
  int margin = 8;
  QFrame::Shape panelShape = QFrame::Panel;
  QFrame::Shadow panelShadow = QFrame::Sunken;
  int panelMargin = 6;    // left and right inside the panel
  int searchGap = 12;     // between one field and the next caption
  QString promptStyle{};  // style sheets of the prompt and the note; empty: plain
  QString noteStyle{};
};

class PickerForm : public QDialog {
  Q_OBJECT
 public:
  PickerForm(QWidget* parent, const PickerShape& shape);

  QLabel* prompt() const { return prompt_; }
  QLineEdit* searchField(int index) const { return fields_.value(index); }
  DBGrid* grid() const { return grid_; }
  QLabel* note() const { return note_; }

  // The input-method name of every search field.
  void SetInputMethodName(const QString& name);

 public slots:
  // The search fields' conditions on the open list; with every field blank, the whole list.
  void SearchChanged();
  // A double-click: on a row of the open, non-empty list it goes to Picked.
  void RowDoubleClicked();
  // However the picker closes, its list ends unfiltered and closed.
  void Release();

 protected:
  // The list shown in the grid (before the first opening, too, when the list exists by then).
  void SetList(db::DataSet* list);
  // Empties the search fields, opens `list` unfiltered, lets `layOut` lay the grid out and
  // shows the picker modally; returns when it has closed.
  void OpenList(db::DataSet* list, const std::function<void(DBGrid*)>& layOut);
  // What a double-click on `row` (the list's current row) does.
  virtual void Picked(db::DataSet& row) = 0;
  // Ends a pick: the list released, then `handOver` (when given) and the picker closes.
  void Finish(const std::function<void()>& handOver = {});

 private:
  QLabel* prompt_ = nullptr;
  QList<QLineEdit*> fields_;
  QStringList columns_;
  DBGrid* grid_ = nullptr;
  QLabel* note_ = nullptr;
  QPointer<db::DataSet> list_;
};
