/*
 * Offers the input method engines reported by the system in a combo box and stores the chosen name
 * under Input in the INI file. The box is filled in the constructor through FormCreate; OpenChoice
 * then only selects the stored name and shows the dialog. BitBtn1Click writes the choice and
 * verifies it before the dialog closes.
 */
#include "settings/srf.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/error.h"
#include "platform/os/inputmethod.h"
#include "platform/os/settings.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"

TsrfForm* srfForm = nullptr;

TsrfForm::TsrfForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("srfForm"));
  setWindowTitle(QStringLiteral("设置输入法"));

  Label1 = MakeNamed<QLabel>(this, "Label1", QStringLiteral("请选择输入法："));
  ComboBox1 = MakeNamed<QComboBox>(this, "ComboBox1");
  ComboBox1->setEditable(false);
  ComboBox1->setMinimumWidth(190);
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("取消"));
  // Enter anywhere in the dialog presses 确定.
  BitBtn1->setAutoDefault(true);
  BitBtn1->setDefault(true);
  Label2 = MakeNamed<QLabel>(this, "Label2", QStringLiteral("注：软件重启后输入法设置生效！"));
  Label2->setStyleSheet(QStringLiteral("QLabel#Label2 { color: red; }"));

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(16, 14, 16, 10);
  box->setSpacing(8);
  box->addWidget(Label1);
  box->addWidget(ComboBox1);
  box->addSpacing(4);
  box->addLayout(CenteredButtons(BitBtn1, BitBtn2, 12));
  box->addWidget(Label2);

  Connect(BitBtn1, this, &TsrfForm::BitBtn1Click);
  Connect(BitBtn2, this, &TsrfForm::BitBtn2Click);
  InstallEscButton(this, BitBtn2);
  FormCreate();
  resize(222, 154);
  MakeFixedDialog(this);
}

TsrfForm::~TsrfForm() {
  if (srfForm == this) srfForm = nullptr;
}

void TsrfForm::FormCreate() {
  ComboBox1->clear();
  ComboBox1->addItems(os::InputMethods::instance().engines());
  // addItems on an empty box selects the first entry by itself; -1 undoes that, so no engine looks
  // chosen before OpenChoice looks up the stored one.
  ComboBox1->setCurrentIndex(-1);
}

// findText returns -1 for a name that isn't in the list, which leaves the box blank.
void TsrfForm::OpenChoice() {
  // The list shows the stored choice, when it is still installed.
  ComboBox1->setCurrentIndex(ComboBox1->findText(os::InputMethodName(os::ProgramDirectory())));
  ShowModal(this);
}

void TsrfForm::BitBtn1Click() {
  const QString home = os::ProgramDirectory();
  // With nothing selected this is an empty string, and that is what gets stored.
  const QString name = ComboBox1->currentText().trimmed();
  os::WriteIniValue(home, QStringLiteral("Input"), name);
  // The write is judged by reading the value back. A mismatch throws before accept, so the dialog
  // stays open.
  if (os::InputMethodName(home) != name)
    throw db::DbError(QStringLiteral("无法写入设置文件“%1”。").arg(os::IniPath(home)));
  accept();
}

void TsrfForm::BitBtn2Click() { reject(); }
