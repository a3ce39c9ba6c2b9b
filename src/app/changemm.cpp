/*
 * Lets one operator replace their password. OpenChange is the way in: it stores whose password is
 * meant, and the confirm slot relies on that name for the check, the write and the log entry. The
 * slot refuses bad input while keeping the window open, and accepts only after the write has
 * returned.
 */
#include "app/changemm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "store/session.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/fieldtable.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "store/oplog.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

TchangemmForm* changemmForm = nullptr;

TchangemmForm::TchangemmForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("changemmForm"));
  setWindowTitle(QStringLiteral("更改密码"));

  Label1 = MakeNamed<QLabel>(this, "Label1", QStringLiteral("原密码："));
  Edit1 = MakeNamed<QLineEdit>(this, "Edit1");
  Label2 = MakeNamed<QLabel>(this, "Label2", QStringLiteral("新密码："));
  Edit2 = MakeNamed<QLineEdit>(this, "Edit2");
  Label3 = MakeNamed<QLabel>(this, "Label3", QStringLiteral("确认密码："));
  Edit3 = MakeNamed<QLineEdit>(this, "Edit3");
  for (QLineEdit* e : {Edit1, Edit2, Edit3}) {
    e->setEchoMode(QLineEdit::Password);
    e->setMinimumWidth(170);
  }
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("取消"));

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(12);
  grid->addWidget(Label1, 0, 0, Qt::AlignRight);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(Label2, 1, 0, Qt::AlignRight);
  grid->addWidget(Edit2, 1, 1);
  grid->addWidget(Label3, 2, 0, Qt::AlignRight);
  grid->addWidget(Edit3, 2, 1);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(28, 24, 28, 18);
  box->setSpacing(18);
  box->addLayout(grid);
  box->addLayout(CenteredButtons(BitBtn1, BitBtn2, 10));

  SetTabOrder({Edit1, Edit2, Edit3, BitBtn1, BitBtn2});

  Connect(BitBtn1, this, &TchangemmForm::BitBtn1Click);
  Connect(BitBtn2, this, &TchangemmForm::BitBtn2Click);
  InstallEnterNavigation(this, EnterVariant::AlwaysMoves);
  InstallEscButton(this, BitBtn2);
  MakeFixedDialog(this);
}

// The form can be reused, so old entries are cleared before each showing. The name must be set
// before ShowModal, since the buttons work while that call is running.
void TchangemmForm::OpenChange(const QString& user) {
  for (QLineEdit* e : {Edit1, Edit2, Edit3}) e->clear();
  userName = user;
  ShowModal(this);
}

// Surrounding blanks are dropped from all three entries, so " ab " is stored as "ab" and blanks
// alone count as empty. The new password is examined before the old one: a wrong old password with
// differing new ones reports just the difference.
void TchangemmForm::BitBtn1Click() {
  const QString oldPassword = Edit1->text().trimmed();
  const QString newPassword = Edit2->text().trimmed();
  const QString confirmation = Edit3->text().trimmed();
  if (newPassword.isEmpty())
    return void(Refuse(Edit2, QStringLiteral("操作密码不能为空！"), MsgIcon::Error));
  if (newPassword != confirmation) {
    Refuse(Edit2, QStringLiteral("两次密码不同,请重新输入！"), MsgIcon::Error);
    Edit2->clear();
    Edit3->clear();
    return;
  }
  if (CheckOperator(userName, oldPassword, false) != OperatorCheck::Passed) {
    Refuse(Edit1, QStringLiteral("您输入的原密码不正确，不能更改密码！"), MsgIcon::Error);
    Edit1->clear();
    return;
  }
  // Taken before Write starts, so the log entry does not depend on what the shared query holds
  // during the write.
  const QString no = tessaryDMForm->ADOQ_findkey->field(QStringLiteral("编号")).toString();
  // The new password and its log note go through one Write call, so a change is not stored by a
  // path that skips the note.
  tessaryDMForm->Write({}, [&] {
    StoreOperatorPassword(userName, newPassword);
    oplog::Note({oplog::kPassword, schema::kOperators, no,
                 QStringLiteral("%1 的操作密码已修改").arg(userName)});
  });
  accept();
}

void TchangemmForm::BitBtn2Click() { reject(); }
