/*
 * Collects the five texts of a recruitment notice and passes them to the report for preview.
 * ComposeNotice prepares the fields and shows the dialog; confirming closes it and sends the
 * trimmed texts to gglreportForm, while cancelling sends nothing. The texts live only in the
 * fields, so each call starts by clearing them.
 */
#include "settings/gglsz.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/behaviours.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "settings/gglreport.h"

TgglszForm* gglszForm = nullptr;

TgglszForm::TgglszForm(QWidget* parent) : QDialog(parent), fields_(this) {
  setObjectName(QStringLiteral("gglszForm"));
  setWindowTitle(QStringLiteral("设置公告栏内容"));
  MakeFixedDialog(this);

  // Nothing is stored: the table only builds, orders and clears the fields.
  fields_.Add(Edit1, "Edit1", QStringLiteral("标题内容："), QString(), QString()).Wide();
  fields_.Add(Memo3, "Memo3", QStringLiteral("公司简介："), QString(), QString())
      .Wide()
      .Untrimmed();
  fields_.Add(Edit3, "Edit3", QStringLiteral("招聘岗位："), QString(), QString()).Wide();
  fields_.Add(Memo1, "Memo1", QStringLiteral("岗位要求："), QString(), QString())
      .Wide()
      .Untrimmed();
  fields_.Add(Memo2, "Memo2", QStringLiteral("岗位待遇："), QString(), QString())
      .Wide()
      .Untrimmed();
  for (QPlainTextEdit* m : {Memo3, Memo1, Memo2}) {
    m->setFixedHeight(60);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next field instead of being typed into the memo.
    m->setTabChangesFocus(true);
  }
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("取消"));

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(10);
  fields_.LayOut(grid, 1);
  QHBoxLayout* buttons = CenteredButtons(BitBtn1, BitBtn2, 24);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 14);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(buttons);
  setFixedSize(408, 372);

  QList<QWidget*> order = fields_.FocusOrder();
  order << BitBtn1 << BitBtn2;
  SetTabOrder(order);
  InstallEnterNavigation(this, EnterVariant::MemoNewLine);

  Connect(BitBtn1, this, &TgglszForm::BitBtn1Click);
  Connect(BitBtn2, this, &TgglszForm::BitBtn2Click);
}

void TgglszForm::ComposeNotice(const QString& employerName, const QString& employerBrief,
                               const QString& job) {
  // The same window serves one opening after another. Memo1 and Memo2 are not filled below, so
  // without this they would still show the previous notice's requirements and benefits.
  fields_.Clear();
  Edit1->setText(employerName);
  Memo3->setPlainText(employerBrief);
  Edit3->setText(job);
  Edit1->setFocus();
  ShowModal(this);
}

void TgglszForm::SetInputMethodName(const QString& name) { fields_.SetImeName(name); }

QString TgglszForm::TrimEnds(const QString& text) {
  // The second loop stops at from, so a text of blanks only gives an empty result. Two spaces, 销售
  // 员 and a line break make from = 2 and to = 6, which keeps 销售 员 with its inner space. A
  // full-width space lies above U+0020 and stays.
  qsizetype from = 0, to = text.size();
  while (from < to && text.at(from).unicode() <= u' ') ++from;
  while (to > from && text.at(to - 1).unicode() <= u' ') --to;
  return text.mid(from, to - from);
}

void TgglszForm::BitBtn1Click() {
  // The dialog is hidden before the preview opens; its fields still exist and can be read
  // afterwards. gglreportForm must have been created by then.
  accept();
  gglreportForm->ShowNotice(TrimEnds(Edit1->text()), TrimEnds(Memo3->toPlainText()),
                            TrimEnds(Edit3->text()), TrimEnds(Memo1->toPlainText()),
                            TrimEnds(Memo2->toPlainText()));
}

void TgglszForm::BitBtn2Click() { reject(); }
