/*
 * Shows the boxes for RunGuarded's catch branches other than DbError, reading what() of standard
 * exceptions as UTF-8.
 */
#include "platform/widgets/guard.h"

#include <QString>

void ReportHandlerException(const std::exception& e) {
  ShowErrorBox(QString::fromUtf8(e.what()));
}

void ReportUnknownHandlerException() {
  ShowErrorBox(QStringLiteral("发生了未知的错误，操作已中止。"));
}

void ShowStaleRowMessage(const QString& text) {
  ShowMessage(QStringLiteral("提示信息"), text, MsgIcon::Warning);
}
