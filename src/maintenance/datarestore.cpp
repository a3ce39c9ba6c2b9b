#include "maintenance/datarestore.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "maintenance/look.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/choosers.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "store/dbfiles.h"
#include "store/maintenance.h"
#include "store/desks.h"
#include "store/tessaryDM.h"
#include "store/oplog.h"
#include "store/schemaversion.h"
#include "platform/os/clock.h"

TrestoreForm* restoreForm = nullptr;

TrestoreForm::TrestoreForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("restoreForm"));
  setWindowTitle(QStringLiteral("数据恢复"));

  Label2 = look::MakeHeading(this, "Label2", QStringLiteral("数据恢复"));
  Label1 = MakeNamed<QLabel>(this, "Label1", QStringLiteral("恢复文件"));
  Edit1 = MakeNamed<QLineEdit>(this, "Edit1");
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("选择文件"));
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("恢复"));
  BitBtn3 = MakeButton(this, "BitBtn3", QStringLiteral("取消"));

  look::LayOutPathWindow(this, Label2, Label1, Edit1, BitBtn2, BitBtn1, BitBtn3);
  Connect(BitBtn1, this, &TrestoreForm::BitBtn1Click);
  Connect(BitBtn2, this, &TrestoreForm::BitBtn2Click);
  Connect(BitBtn3, this, &TrestoreForm::BitBtn3Click);
}

TrestoreForm::~TrestoreForm() {
  if (restoreForm == this) restoreForm = nullptr;
}

void TrestoreForm::OpenRestore() {
  Edit1->setText(QDir::toNativeSeparators(
      maintenance::DefaultBackupFolder(maintenance::ProgramDirectory(*tessaryDMForm))));
  ShowModal(this);
}

void TrestoreForm::BitBtn2Click() {
  const QString file = ChooseOpenFile(
      {QStringLiteral("打开"),
       maintenance::DefaultBackupFolder(maintenance::ProgramDirectory(*tessaryDMForm)),
       OpenDialog1Filter});
  if (file.isEmpty()) return;
  Edit1->setText(QDir::toNativeSeparators(file));
}

void TrestoreForm::BitBtn1Click() {
  if (Edit1->text().trimmed().isEmpty())
    return void(Refuse(Edit1, QStringLiteral("恢复文件名称不能为空！"), MsgIcon::Error));
  // A restore replaces everyone's data: not while other desks work on it.
  if (const QString busy = OtherDesksRefusal(*tessaryDMForm->mainADOC); !busy.isEmpty())
    return void(ShowMessage(kPromptCaption, busy, MsgIcon::Warning));
  // The name as typed: blanks around it are part of it.
  const QString file = Edit1->text();
  QString why;
  const QString home = maintenance::ProgramDirectory(*tessaryDMForm);
  const QString key = maintenance::DatabaseKey(*tessaryDMForm);
  const int version = schemaversion::FileVersion(file, key);
  if (version > schemaversion::kLatestVersion) why = schemaversion::NewerVersionText(version);
  if (!why.isEmpty() || !maintenance::RestoreDatabase(*tessaryDMForm, file, &why)) {
    Refuse(Edit1,
           QStringLiteral("数据恢复失败，原来的数据没有改动。\n恢复文件：%1\n原因：%2")
               .arg(QDir::toNativeSeparators(file), why),
           IsForeignObjectRefusal(why) ? MsgIcon::Error : MsgIcon::Warning);
    return;
  }
  // A copy from before an upgrade is brought to this program's version at once.
  db::Connection& c = *tessaryDMForm->mainADOC;
  if (schemaversion::Upgrade(c, home, key, os::Now(), &why) == schemaversion::Outcome::Refused) {
    ShowErrorBox(why);
    return;
  }
  oplog::Record(c, {oplog::kRestore, QString(), QString(),
                    QStringLiteral("从 %1 恢复").arg(QDir::toNativeSeparators(file))});
  ShowMessage(kPromptCaption, QStringLiteral("恭喜，您已经恢复数据成功！"), MsgIcon::Warning);
  close();
}

void TrestoreForm::BitBtn3Click() { close(); }
