#include "app/gzrysingle.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/artwork.h"
#include "app/dialogkit.h"
#include "app/gzry.h"
#include "app/login.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/msgbox.h"
#include "store/password.h"
#include "store/tessaryDM.h"

TgzrysingleForm* gzrysingleForm = nullptr;

TgzrysingleForm::TgzrysingleForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gzrysingleForm"));
  setWindowTitle(QStringLiteral("工作人员录入"));

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(9);
  const QStringList captions = {QStringLiteral("职员姓名："), QStringLiteral("职员编号："),
                                QStringLiteral("电话号码："), QStringLiteral("手机号码："),
                                QStringLiteral("所在部门："), QStringLiteral("操作密码：")};
  QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
  QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6};
  for (int i = 0; i < 6; ++i) {
    QLabel* l = new QLabel(captions[i], this);
    l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    QLineEdit* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    e->setMinimumWidth(190);
    grid->addWidget(l, i, 0, Qt::AlignRight);
    grid->addWidget(e, i, 1);
    *labels[i] = l;
    *edits[i] = e;
  }
  Edit6->setEchoMode(QLineEdit::Password);

  BitBtn1 = DialogButton(this, QStringLiteral("确定"), QStringLiteral("BitBtn1"));
  BitBtn1->setIcon(art::ToolIcon(art::Tool::UserInfo));
  BitBtn2 = DialogButton(this, QStringLiteral("取消"), QStringLiteral("BitBtn2"));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(26, 20, 26, 16);
  box->setSpacing(16);
  box->addLayout(grid);
  box->addLayout(CenteredButtons(BitBtn1, BitBtn2, 10));

  for (int i = 0; i < 5; ++i) setTabOrder(*edits[i], *edits[i + 1]);
  setTabOrder(Edit6, BitBtn1);
  setTabOrder(BitBtn1, BitBtn2);

  connect(BitBtn1, &QPushButton::clicked, this, Guard([this] { BitBtn1Click(); }));
  connect(BitBtn2, &QPushButton::clicked, this, Guard([this] { BitBtn2Click(); }));
  InstallEnterNavigation(this, EnterVariant::AlwaysMoves);
  MakeFixedDialog(this);
}

void TgzrysingleForm::SetInputMethodName(const QString& name) {
  SetImeName(Edit1, name);
  SetImeName(Edit5, name);
}

void TgzrysingleForm::BitBtn1Click() {
  const QString info = QStringLiteral("提示信息");
  const QString name = Edit1->text().trimmed();
  const QString password = Edit6->text().trimmed();
  if (name.isEmpty()) {
    ShowMessage(info, QStringLiteral("职员姓名不能为空！"), MsgIcon::Error);
    Edit1->setFocus();
    return;
  }
  if (newMode && password.isEmpty()) {
    ShowMessage(info, QStringLiteral("操作密码不能为空！"), MsgIcon::Error);
    Edit6->setFocus();
    return;
  }
  if (newMode && FindOperator(name)) {
    ShowMessage(info, QStringLiteral("重复的职员姓名！"), MsgIcon::Error);
    Edit1->setFocus();
    return;
  }

  tessaryDMForm->ADODS_gzry->close();
  db::Query* c = tessaryDMForm->ADOQ_change;
  c->close();
  if (newMode) {
    c->setSQL(
        QStringLiteral("insert into [工作人员] "
                       "([职员姓名],[职员编号],[电话号码],[手机号码],[所在部门],[操作密码]) "
                       "values(:zyxm,:zybh,:dhhm,:sjhm,:szbm,:czmm)"));
  } else if (!password.isEmpty()) {
    c->setSQL(QStringLiteral(
        "update [工作人员] set [职员姓名]=:zyxm,[职员编号]=:zybh,[电话号码]=:dhhm,[手机号码]=:sjhm,"
        "[所在部门]=:szbm,[操作密码]=:czmm where [编号]=:bh"));
  } else {
    c->setSQL(QStringLiteral(
        "update [工作人员] set [职员姓名]=:zyxm,[职员编号]=:zybh,[电话号码]=:dhhm,[手机号码]=:sjhm,"
        "[所在部门]=:szbm where [编号]=:bh"));
  }
  c->setParam(QStringLiteral("zyxm"), name);
  c->setParam(QStringLiteral("zybh"), Edit2->text().trimmed());
  c->setParam(QStringLiteral("dhhm"), Edit3->text().trimmed());
  c->setParam(QStringLiteral("sjhm"), Edit4->text().trimmed());
  c->setParam(QStringLiteral("szbm"), Edit5->text().trimmed());
  if (!password.isEmpty()) c->setParam(QStringLiteral("czmm"), HashPassword(password));
  if (!newMode) c->setParam(QStringLiteral("bh"), recordNo);
  c->execSQL();

  tessaryDMForm->ADODS_gzry->open();
  if (gzryForm) gzryForm->LayoutGrid();
  accept();
}

void TgzrysingleForm::BitBtn2Click() { reject(); }
