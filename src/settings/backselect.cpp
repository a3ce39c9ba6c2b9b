/*
 * Lets the operator choose the main window's background picture, its size and the way it is drawn,
 * previewed on a reduced scale. Choosing a file fills the two size fields, whose change handlers
 * compare them with limits taken from MainSize; a key release then adjusts the other field in
 * proportional mode and redraws the preview. Confirming writes file, size and mode to the database
 * and then has the picture placed in the main window. Until a picture has been read, confirming
 * just closes the dialog.
 */
#include "settings/backselect.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/db/dataset.h"
#include "platform/os/settings.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/fieldtable.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "store/tessaryDM.h"

TBackSelectForm* BackSelectForm = nullptr;

// There is no where clause, so the same picture settings go to every row of the table. The
// placeholder names must match those bound in BitBtn1Click.
const QString TBackSelectForm::UpdateSql = QStringLiteral(
    "update [用户信息] set [图片路径]=:filename,[图片宽度]=:width,[图片高度]=:height,"
    "[显示方式]=:list");

namespace {

// The preview frame stands for the free area: 515 × 320 inside the 521 × 318 panel.
const int kPreviewWidth = 515, kPreviewHeight = 320;

// The field's value; false when it holds no number (emptied).
bool Number(const QLineEdit* edit, int* value) {
  // Digits too many for an int, such as 99999999999, also count as no number: toInt clears ok and
  // *value keeps what the caller put there.
  bool ok = false;
  const int v = edit->text().trimmed().toInt(&ok);
  if (ok) *value = v;
  return ok;
}

// Runs `handler`, guarded, when a key is released in `edit`.
class KeyUpWatcher : public QObject {
 public:
  KeyUpWatcher(QWidget* edit, std::function<void()> handler)
      : QObject(edit), handler_(std::move(handler)) {
    edit->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // A held key can send repeated releases marked as auto-repeat; they are skipped, so the
    // handler runs when the key is really let go.
    if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat())
      RunGuarded(handler_);
    return false;
  }

 private:
  std::function<void()> handler_;
};

}  // namespace

// The program's main window when the dialog was not opened from it.
QWidget* ProgramMainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("mainForm")) return w;
  return nullptr;
}

TBackSelectForm::TBackSelectForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BackSelectForm"));
  setWindowTitle(QStringLiteral("软件主界面背景图片选择"));

  Label1 = MakeNamed<QLabel>(this, "Label1", QStringLiteral("图片宽度"));
  Edit1 = MakeNamed<QLineEdit>(this, "Edit1", QStringLiteral("450"));
  Label2 = MakeNamed<QLabel>(this, "Label2", QStringLiteral("图片高度"));
  Edit2 = MakeNamed<QLineEdit>(this, "Edit2", QStringLiteral("300"));
  for (QLineEdit* e : {Edit1, Edit2}) {
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFixedWidth(60);
    e->setInputMethodHints(Qt::ImhDigitsOnly);
  }
  BitBtn3 = MakeButton(this, "BitBtn3", QStringLiteral("选择背景图片"), ButtonRole::Plain);
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"), ButtonRole::Plain);
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("取消"), ButtonRole::Plain);
  BitBtn1->setAutoDefault(true);
  BitBtn1->setDefault(true);
  // The row is as wide as the fixed window: every caption keeps its whole face.
  BitBtn3->setMinimumWidth(std::max(BitBtn3->minimumWidth(), BitBtn3->sizeHint().width()));
  CheckBox1 = MakeNamed<QCheckBox>(this, "CheckBox1", QStringLiteral("按裁剪方式显示图象"));
  CheckBox2 = MakeNamed<QCheckBox>(this, "CheckBox2", QStringLiteral("按等比方式显示图象"));
  CheckBox3 = MakeNamed<QCheckBox>(this, "CheckBox3", QStringLiteral("按变比方式显示图象"));
  CheckBox2->setChecked(true);

  Panel1 = MakeNamed<QFrame>(this, "Panel1");
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Sunken);
  Panel1->setFixedSize(521, 318);
  Panel1->setAutoFillBackground(true);
  QPalette shadow = Panel1->palette();
  shadow.setColor(QPalette::Window, shadow.color(QPalette::Dark));
  Panel1->setPalette(shadow);
  Image1 = MakeNamed<QLabel>(Panel1, "Image1");
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setScaledContents(true);
  Image1->setGeometry(3, 3, kPreviewWidth, 312);

  OpenDialog1.caption = QStringLiteral("选择背景图片");
  OpenDialog1.filter = QStringLiteral(
      "*.bmp;*.dib;*.ico;*.jpg;*.gif (*.bmp *.dib *.ico *.jpg *.jpeg *.gif *.png);;"
      "*.bmp;*.dib (*.bmp *.dib);;*.ico (*.ico);;*.jpg (*.jpg *.jpeg);;*.gif (*.gif)");

  auto* sizes = new QHBoxLayout;
  sizes->setSpacing(4);
  sizes->addWidget(Label1);
  sizes->addWidget(Edit1);
  sizes->addSpacing(4);
  sizes->addWidget(Label2);
  sizes->addWidget(Edit2);
  sizes->addSpacing(4);
  sizes->addWidget(BitBtn3);
  sizes->addStretch(1);
  sizes->addWidget(BitBtn1);
  sizes->addWidget(BitBtn2);
  auto* modes = new QHBoxLayout;
  modes->setSpacing(18);
  modes->addWidget(CheckBox1);
  modes->addWidget(CheckBox2);
  modes->addWidget(CheckBox3);
  modes->addStretch(1);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(7, 10, 7, 8);
  box->setSpacing(10);
  box->addLayout(sizes);
  box->addLayout(modes);
  box->addWidget(Panel1, 0, Qt::AlignHCenter);

  SetTabOrder({Edit1, Edit2, BitBtn3, BitBtn1, BitBtn2, CheckBox1, CheckBox2, CheckBox3});
  FilterTypedKeys(Edit1, [this](QChar& key) { Edit1KeyPress(key); });
  FilterTypedKeys(Edit2, [this](QChar& key) { Edit2KeyPress(key); });
  Connect(Edit1, &QLineEdit::textChanged, this, &TBackSelectForm::Edit1Change);
  Connect(Edit2, &QLineEdit::textChanged, this, &TBackSelectForm::Edit2Change);
  // Key releases are watched apart from textChanged because setText from code involves no key:
  // filling one field from the other cannot bounce back. Each watcher is a child of its edit and
  // is deleted with it.
  new KeyUpWatcher(Edit1, [this] { Edit1KeyUp(); });
  new KeyUpWatcher(Edit2, [this] { Edit2KeyUp(); });
  Connect(CheckBox1, this, &TBackSelectForm::CheckBox1Click);
  Connect(CheckBox2, this, &TBackSelectForm::CheckBox2Click);
  Connect(CheckBox3, this, &TBackSelectForm::CheckBox3Click);
  Connect(BitBtn1, this, &TBackSelectForm::BitBtn1Click);
  Connect(BitBtn2, this, &TBackSelectForm::BitBtn2Click);
  Connect(BitBtn3, this, &TBackSelectForm::BitBtn3Click);
  InstallEscButton(this, BitBtn2);
  resize(536, 392);
  MakeFixedDialog(this);
}

TBackSelectForm::~TBackSelectForm() {
  if (BackSelectForm == this) BackSelectForm = nullptr;
}

void TBackSelectForm::OpenPicture(QWidget* mainWindow, PlacePicture place) {
  mainWindow_ = mainWindow;
  place_ = std::move(place);
  ShowModal(this);
}

// Limits, preview scale and final placement all derive from this size, and it is read afresh on
// each call. mainWindow_ is a QPointer, so it reads as null once its window is destroyed and the
// search by name takes over.
QSize TBackSelectForm::MainSize() const {
  if (QWidget* w = mainWindow_ ? mainWindow_.data() : ProgramMainWindow())
    return w->frameGeometry().size();
  // Without a main window: the screen that a maximised one would fill.
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry().size() : QSize(1024, 768);
}

void TBackSelectForm::Edit1KeyPress(QChar& key) {
  if (key < QLatin1Char('0') || key > QLatin1Char('9')) key = QChar();
}

// An emptied field holds no number: it is checked when it gets one, or at "确定".
void TBackSelectForm::CheckValue(QLineEdit* edit, int limit, const QString& tooSmall,
                                 const QString& tooLarge) {
  // With a main window 1024 wide the width limit is 854: typing 900 brings the too-large message
  // and puts 854 in the field, typing 0 brings the too-small one and also puts 854. setText runs
  // this check again through textChanged, but a positive limit passes both tests and brings no
  // second message.
  int v = 0;
  if (!Number(edit, &v)) return;
  if (v <= 0) {
    ShowMessage(kPromptCaption, tooSmall, MsgIcon::Error);
    edit->setText(QString::number(limit));
    Number(edit, &v);
  }
  if (v > limit) {
    ShowMessage(kPromptCaption, tooLarge, MsgIcon::Error);
    edit->setText(QString::number(limit));
  }
}

void TBackSelectForm::Edit1Change() {
  // 170 of the outer width is kept back here, and 50 of the height in Edit2Change. The preview
  // methods, BitBtn3Click and BitBtn1Click use the same two figures, so they must change together.
  CheckValue(Edit1, MainSize().width() - 170, QStringLiteral("图片宽度不能太小！"),
             QStringLiteral("图片宽度不能太大！"));
}

void TBackSelectForm::Edit2Change() {
  CheckValue(Edit2, MainSize().height() - 50, QStringLiteral("图片高度不能太小！"),
             QStringLiteral("图片高度不能太大！"));
}

void TBackSelectForm::Edit1KeyUp() { AfterKeyUp(true); }
void TBackSelectForm::Edit2KeyUp() { AfterKeyUp(false); }

void TBackSelectForm::AfterKeyUp(bool widthChanged) {
  // Without a picture there is no ratio to keep; the test also keeps pw and ph above zero for the
  // divisions below.
  if (fileName.isEmpty() || pictureSize.isEmpty()) return;
  const int pw = pictureSize.width(), ph = pictureSize.height();
  int w = 0, h = 0;
  if (CheckBox2->isChecked()) {
    // The other side follows the picture's ratio, rounded down: for an 800 × 600 picture, width
    // 400 gives height 400 * 600 / 800 = 300. The 64-bit product keeps a large entry from
    // overflowing.
    if (widthChanged && Number(Edit1, &w))
      Edit2->setText(QString::number(qint64(w) * ph / pw));
    else if (!widthChanged && Number(Edit2, &h))
      Edit1->setText(QString::number(qint64(h) * pw / ph));
  }
  // Both fields are read again because setText above runs the other field's check, which may have
  // cut the value to its limit.
  if (Number(Edit1, &w) && Number(Edit2, &h)) PlacePreview(w, h);
}

void TBackSelectForm::PlacePreview(int w, int h) {
  const QSize W = MainSize();
  const int fw = W.width() - 170, fh = W.height() - 50;
  if (fw <= 0 || fh <= 0) return;
  // A main window of 1024 × 768 gives fw = 854 and fh = 718; an area of 450 × 300 then lands at x
  // = 404 * 257 / 854 = 121 and y = 418 * 160 / 718 = 93, 271 wide and 133 high. 257 and 160 are
  // half the preview frame, which centres the picture. Multiplying comes first because w / fw
  // alone would round down to 0 for a smaller area.
  Image1->setGeometry((fw - w) * 257 / fw, (fh - h) * 160 / fh, w * kPreviewWidth / fw,
                      h * kPreviewHeight / fh);
}

void TBackSelectForm::FitPreview() {
  const QSize W = MainSize();
  const int fw = W.width() - 170, fh = W.height() - 50;
  const int pw = pictureSize.width(), ph = pictureSize.height();
  if (fh > 0 && pw / ph > fw / fh) {
    // The full frame width is used and the height follows: a 2000 × 500 picture becomes 515 × 128
    // at y = (320 - 128) / 2 = 96.
    const int height = ph * kPreviewWidth / pw;
    Image1->setGeometry(0, (kPreviewHeight - height) / 2, kPreviewWidth, height);
  } else {
    const int width = pw * kPreviewHeight / ph;
    Image1->setGeometry((kPreviewWidth - width) / 2, 0, width, kPreviewHeight);
  }
}

void TBackSelectForm::ChooseMode(QCheckBox* box) {
  // The clicked box is set too, so one box stays ticked even when the click had just unticked it.
  for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3}) b->setChecked(b == box);
  Image1->setScaledContents(box != CheckBox1);
}

void TBackSelectForm::CheckBox1Click() { ChooseMode(CheckBox1); }
void TBackSelectForm::CheckBox2Click() { ChooseMode(CheckBox2); }
void TBackSelectForm::CheckBox3Click() { ChooseMode(CheckBox3); }

void TBackSelectForm::BitBtn3Click() {
  OpenDialog1.directory = QDir(os::ProgramDirectory()).filePath(QStringLiteral("背景图片"));
  const QString file = ChooseOpenFile(OpenDialog1);
  if (file.isEmpty()) return;
  const QPixmap picture(file);
  if (picture.isNull()) {
    ShowErrorBox(QStringLiteral("无法读取图片文件“%1”。").arg(file));
    return;
  }
  // Set only after the file was read, so a cancelled chooser or an unreadable file leaves the
  // earlier choice standing.
  fileName = file;
  pictureSize = picture.size();
  Image1->setPixmap(picture);

  const QSize W = MainSize();
  const int fw = W.width() - 170, fh = W.height() - 50;
  // Filling the fields runs their checks: a 1600 × 1200 picture in a 1024 × 768 main window leaves
  // 854 and 718 there, with a message for each. The test below goes by the picture's own size, so
  // such a picture is fitted to the frame.
  Edit1->setText(QString::number(pictureSize.width()));
  Edit2->setText(QString::number(pictureSize.height()));
  int w = 0, h = 0;
  if (pictureSize.width() <= fw && pictureSize.height() <= fh && Number(Edit1, &w) &&
      Number(Edit2, &h))
    PlacePreview(w, h);
  else
    FitPreview();
}

QRect TBackSelectForm::MainPictureArea(int w, int h) const {
  const QSize W = MainSize();
  const int aw = W.width() - 120, ah = W.height() - 30;
  // For a 1024 × 768 main window aw is 904 and ah 738, so 450 × 300 goes to x = 454 / 2 + 100 =
  // 327 and y = 448 / 2 = 224. The size fields' limits are tighter than aw and ah, so values
  // within them are placed here.
  if (w <= aw && h <= ah) return QRect((aw - w) / 2 + 100, (ah + 10 - h) / 2, w, h);
  // Larger than the window allows: the whole picture fitted, centred on the computed size.
  const int pw = pictureSize.width(), ph = pictureSize.height();
  if (ah > 0 && pw / ph > aw / ah) {
    const int height = aw * ph / pw;
    return QRect(100, (ah + 10 - height) / 2, aw, height);
  }
  const int width = ah * pw / ph;
  return QRect((aw + 10 - width) / 2 + 100, 10, width, ah);
}

void TBackSelectForm::BitBtn1Click() {
  if (fileName.isEmpty()) {
    accept();
    return;
  }
  // An emptied size field is taken as 0 here: refused, set to its limit, the dialog stays.
  const QSize W = MainSize();
  int w = 0, h = 0;
  if (!Number(Edit1, &w)) {
    Edit1->setText(QString::number(W.width() - 170));
    Refuse(Edit1, QStringLiteral("图片宽度不能太小！"), MsgIcon::Error);
    return;
  }
  if (!Number(Edit2, &h)) {
    Edit2->setText(QString::number(W.height() - 50));
    Refuse(Edit2, QStringLiteral("图片高度不能太小！"), MsgIcon::Error);
    return;
  }
  // Stored as 1 for cropping, 2 for proportional and 3 for stretching; only cropping is placed
  // without stretching.
  const int mode = CheckBox1->isChecked() ? 1 : CheckBox2->isChecked() ? 2 : 3;
  tessaryDMForm->Write({}, [&] {
    db::Query* q = tessaryDMForm->ADOQ_change;
    q->close();
    q->setSQL(UpdateSql);
    q->setParam(QStringLiteral("filename"), fileName);
    q->setParam(QStringLiteral("width"), w);
    q->setParam(QStringLiteral("height"), h);
    q->setParam(QStringLiteral("list"), mode);
    q->execSQL();
  });
  const QRect area = MainPictureArea(w, h);
  if (place_)
    place_(fileName, area, mode != 1);
  else if (QWidget* main = ProgramMainWindow())
    QMetaObject::invokeMethod(main, "ShowPictureAt", Q_ARG(QString, fileName), Q_ARG(QRect, area),
                              Q_ARG(bool, mode != 1));
  accept();
}

void TBackSelectForm::BitBtn2Click() { reject(); }
