/*
 * Builds the about dialog completely in its constructor: a painted banner on top, then a heading,
 * a rich-text description and the OK button. Two nested layouts share the work: the outer one has
 * no margins, so the banner reaches the window's edges, and the inner one insets the rest. The
 * text is fixed, so nothing is loaded when the window opens.
 */
#include "app/xtjs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/pictures.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/formkit.h"

TxtjsForm* xtjsForm = nullptr;

TxtjsForm::TxtjsForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("xtjsForm"));
  setWindowTitle(QStringLiteral("软件简介"));

  Image1 = MakeNamed<QLabel>(this, "Image1");
  Image1->setPixmap(art::AboutBanner(QSize(520, 96), QStringLiteral("Quovant中介管理系统"),
                                     QStringLiteral("为职业介绍机构打造的业务管理软件")));
  // Must equal the size the banner is painted at: the label does not scale its pixmap, so another
  // size would crop it or leave a blank strip.
  Image1->setFixedSize(520, 96);

  Label1 = MakeNamed<QLabel>(this, "Label1", QStringLiteral("软件简介"));
  // Starts from the label's own font so that the family is kept and only size and weight change.
  QFont title = Label1->font();
  title.setPixelSize(16);
  title.setBold(true);
  Label1->setFont(title);
  Label1->setStyleSheet(QStringLiteral("color: #1d4b82;"));

  Memo1 = MakeNamed<QLabel>(this, "Memo1");
  Memo1->setWordWrap(true);
  Memo1->setTextFormat(Qt::RichText);
  Memo1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Memo1->setText(QStringLiteral(
      "<p style='line-height:140%'>"
      "Quovant中介管理系统是为职业介绍机构设计的单机管理软件，帮助工作人员完成求职登记、"
      "用工招聘、职业介绍和收费等日常工作，让每一次介绍都有据可查。</p>"
      "<p style='line-height:140%'><b>求职与招聘：</b>登记求职人员的基本情况、学历特长、求职意向"
      "和工作经历；登记用工单位及其招聘岗位、人数、待遇和用工条件。</p>"
      "<p style='line-height:140%'><b>职业介绍：</b>可以为求职人员手工挑选岗位，也可以按"
      "“欲从事岗位”与招聘工种自动匹配；每次介绍都能打印推荐信，并记录介绍结果。</p>"
      "<p style='line-height:140%'><b>收费管理：</b>收取和退还介绍费，按时间段统计收费、退费的"
      "笔数与金额，并打印收费记录。</p>"
      "<p style='line-height:140%'><b>查询与打印：</b>按多种条件组合查询求职人员和职介记录，"
      "打印求职人员列表、用工单位列表和招聘公告。</p>"
      "<p style='line-height:140%'><b>数据维护：</b>数据库文件加密保存；每次退出系统都会按日期"
      "自动备份，并可手工备份、恢复、压缩和清理数据。</p>"));
  // 484 is the banner's 520 less the body's side margins of 18 each; change the three together.
  Memo1->setFixedWidth(484);

  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
  BitBtn1->setDefault(true);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(18, 12, 18, 14);
  body->setSpacing(8);
  body->addWidget(Label1);
  body->addWidget(Memo1);
  body->addWidget(BitBtn1, 0, Qt::AlignRight);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(Image1);
  box->addLayout(body);

  Connect(BitBtn1, this, &TxtjsForm::BitBtn1Click);
  MakeFixedDialog(this);
}

void TxtjsForm::BitBtn1Click() { accept(); }
