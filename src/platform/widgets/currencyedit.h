#pragma once
// A money field showing "0.00", left-aligned.
#include <QLineEdit>
#include <cstdint>
#include <optional>

class CurrencyEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CurrencyEdit(QWidget* parent = nullptr);
  double value() const;  // 0 when the text is not a number
  bool hasValidValue() const;
  void setValue(double v);
  // The amount in whole fen, the text rounded to two decimals (half away from zero); empty
  // text is 0. Nothing when the text is not a plain decimal number of at most 11 digits
  // before the point.
  std::optional<std::int64_t> fen() const;
  static std::optional<std::int64_t> ParseFen(const QString& text);

 protected:
  void focusOutEvent(QFocusEvent* e) override;
};
