#pragma once
// A date field that may be empty: text "yyyy-mm-dd", a calendar drop-down.
#include <QDate>
#include <QWidget>

class QLineEdit;
class QToolButton;

class DateEdit : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
 public:
  explicit DateEdit(QWidget* parent = nullptr);
  QString text() const;  // as typed (trimmed by callers)
  void setText(const QString& t);
  void clear() { setText(QString()); }
  // The date of the text; invalid when the text is empty or not a valid "yyyy-mm-dd" date.
  QDate date() const;
  void setDate(const QDate& d);  // invalid date empties the field
  bool isEmpty() const;
  QLineEdit* lineEdit() const { return edit_; }

 signals:
  void textChanged(const QString& text);

 private:
  void popupCalendar();
  QLineEdit* edit_;
  QToolButton* button_;
};

