#include "maintenance/databackup.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "maintenance/look.h"
#include "maintenance/selectdirecory.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "store/maintenance.h"
#include "store/tessaryDM.h"
#include "store/oplog.h"

TbackupForm* backupForm = nullptr;

TbackupForm::TbackupForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("backupForm"));
  setWindowTitle(QStringLiteral("数据备份"));

  Label2 = look::MakeHeading(this, "Label2", QStringLiteral("数据备份"));
  Label1 = MakeNamed<QLabel>(this, "Label1", QStringLiteral("备份路径"));
  Edit1 = MakeNamed<QLineEdit>(this, "Edit1");
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("选择路径"));
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("备份"));
  BitBtn3 = MakeButton(this, "BitBtn3", QStringLiteral("取消"));

  look::LayOutPathWindow(this, Label2, Label1, Edit1, BitBtn2, BitBtn1, BitBtn3);
  Connect(BitBtn1, this, &TbackupForm::BitBtn1Click);
  Connect(BitBtn2, this, &TbackupForm::BitBtn2Click);
  Connect(BitBtn3, this, &TbackupForm::BitBtn3Click);
}

TbackupForm::~TbackupForm() {
  if (backupForm == this) backupForm = nullptr;
}

void TbackupForm::OpenBackup() {
  Edit1->setText(QDir::toNativeSeparators(
      maintenance::DefaultBackupFolder(maintenance::ProgramDirectory(*tessaryDMForm))));
  ShowModal(this);
}

void TbackupForm::SetFolder(const QString& folder) { Edit1->setText(folder); }

void TbackupForm::BitBtn2Click() {
  selctdirectoryForm->OpenChooser([this](const QString& folder) { SetFolder(folder); });
}

void TbackupForm::BitBtn1Click() {
  const QString folder = Edit1->text();
  if (folder.trimmed().isEmpty())
    return void(Refuse(Edit1, QStringLiteral("请选择备份路径！备份路径不能为空。")));
  QString why;
  if (!maintenance::BackupDatabase(*tessaryDMForm, folder, &why)) {
    Refuse(Edit1, QStringLiteral("数据备份失败！\n备份路径：%1\n原因：%2")
                      .arg(QDir::toNativeSeparators(folder), why));
    return;
  }
  oplog::Record(*tessaryDMForm->mainADOC,
                {oplog::kBackup, QString(), QString(),
                 QStringLiteral("备份到 %1")
                     .arg(QDir::toNativeSeparators(maintenance::ManualBackupFile(folder)))});
  ShowMessage(kPromptCaption, QStringLiteral("恭喜，您已经备份数据成功！"), MsgIcon::Warning);
  close();
}

void TbackupForm::BitBtn3Click() { close(); }
