#include "platform/widgets/currencyedit.h"

#include "platform/db/value.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>


CurrencyEdit::CurrencyEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*")), this));
  setText(db::FormatMoney(0));
}

bool CurrencyEdit::hasValidValue() const {
  const QString t = text().trimmed();
  if (t.isEmpty()) return true;  // an empty field counts as 0
  bool ok = false;
  t.toDouble(&ok);
  return ok;
}

double CurrencyEdit::value() const {
  bool ok = false;
  const double v = text().trimmed().toDouble(&ok);
  return ok ? v : 0.0;
}

void CurrencyEdit::setValue(double v) { setText(db::FormatMoney(v)); }

void CurrencyEdit::focusOutEvent(QFocusEvent* e) {
  if (hasValidValue()) setText(db::FormatMoney(value()));
  QLineEdit::focusOutEvent(e);
}
