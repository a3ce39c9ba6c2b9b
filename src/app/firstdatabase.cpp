/*
 * Offers to create the database on a first start and tells the caller whether the program may go
 * on.
 */
#include "app/firstdatabase.h"

#include <QDir>
#include <QFileInfo>

#include "platform/db/error.h"
#include "platform/os/home.h"
#include "platform/os/settings.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/msgbox.h"
#include "store/deliver.h"

bool OfferFirstDatabase(const QString& home) {
  // cleanPath makes "/a/b/" and "/a/b" compare equal. Any other folder passes without a question,
  // even when it holds no database.
  if (QDir::cleanPath(home) != QDir::cleanPath(os::UserDataHome())) return true;
  const QString file = os::DatabaseFile(home);
  if (QFileInfo::exists(file)) return true;
  const QString text = QStringLiteral("还没有数据库文件：%1。要新建一个吗？")
                           .arg(QDir::toNativeSeparators(file));
  if (ShowMessage(kPromptCaption, text, MsgIcon::Question, MsgButtons::OkCancel) != MsgResult::Ok)
    return false;
  try {
    DeliverProgramDirectory(home);
  } catch (const db::DbError& e) {
    ShowErrorBox(e.message());
    return false;
  }
  return true;
}
