#include "platform/widgets/currencyedit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

QString Money(double v) {
  if (v == 0) v = 0;  // no "-0.00"
  QString s = QString::number(v, 'f', 2);
  if (s == QLatin1String("-0.00")) s = QStringLiteral("0.00");
  return s;
}

}  // namespace

CurrencyEdit::CurrencyEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*")), this));
  setText(Money(0));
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

void CurrencyEdit::setValue(double v) { setText(Money(v)); }

void CurrencyEdit::focusOutEvent(QFocusEvent* e) {
  if (hasValidValue()) setText(Money(value()));
  QLineEdit::focusOutEvent(e);
}
