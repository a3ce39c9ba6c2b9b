#pragma once
// A money field showing "0.00", left-aligned.
#include <QLineEdit>

class CurrencyEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CurrencyEdit(QWidget* parent = nullptr);
  double value() const;  // 0 when the text is not a number
  bool hasValidValue() const;
  void setValue(double v);

 protected:
  void focusOutEvent(QFocusEvent* e) override;
};
