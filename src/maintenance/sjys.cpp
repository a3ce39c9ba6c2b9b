/*
 * Compacts the database at the press of a button and reports how it went. The handler paints the
 * window, holds the progress window open while CompactDatabase blocks, and then shows the result.
 * Success closes the window, while failure leaves it open so that the user can close other
 * programs and try again.
 */
#include "maintenance/sjys.h"

#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "maintenance/look.h"
#include "maintenance/ysgc.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "store/maintenance.h"
#include "store/tessaryDM.h"

TsjysForm* sjysForm = nullptr;

const QStringList TsjysForm::NoteLines = {
    QString(),
    QStringLiteral("    随着输入数据的增多，数据库文件"),
    QStringLiteral("自然会相应加大。本系统具有数据压缩"),
    QStringLiteral("功能，以便于更快地搜索数据。用户在"),
    QStringLiteral("使用本功能前必须关闭主窗口以外的其"),
    QStringLiteral("它所有窗口。"),
    QString(),
};

TsjysForm::TsjysForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("sjysForm"));
  setWindowTitle(QStringLiteral("数据压缩"));

  BitBtn1 = maintenancelook::MakeActionButton(this, "BitBtn1", QStringLiteral("开始压缩"),
                                              QColor(0, 0, 255));
  Memo1 = maintenancelook::MakeNote(this, "Memo1", NoteLines);

  maintenancelook::LayOutActionWindow(this, BitBtn1, Memo1);
  Connect(BitBtn1, this, &TsjysForm::BitBtn1Click);
}

TsjysForm::~TsjysForm() {
  // Other code reaches the form through this global, so it must not keep pointing to a destroyed
  // one.
  if (sjysForm == this) sjysForm = nullptr;
}

void TsjysForm::OpenCompaction() { ShowModal(this); }

void TsjysForm::BitBtn1Click() {
  QString why;
  bool done = false;
  // The window, note included, is painted once and whole now: the work below blocks, and
  // the progress window must not find half a note to finish over.
  repaint();
  {
    // The inner braces set the life of the progress window: it closes right after the work and
    // before either message box opens.
    ProgressShown progress(QStringLiteral("压缩数据"), QStringLiteral("正在压缩，请稍候......"));
    done = maintenance::CompactDatabase(*tessaryDMForm, &why);
  }
  if (!done) {
    ShowMessage(kPromptCaption,
                QStringLiteral("压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。"),
                MsgIcon::Warning);
    // Returns without closing, which keeps the button within reach for another attempt.
    return;
  }
  ShowMessage(kPromptCaption, QStringLiteral("恭喜，您已经压缩数据成功！"), MsgIcon::Warning);
  close();
}
