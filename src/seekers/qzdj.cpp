#include "seekers/qzdj.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/db/dataset.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "seekers/gzxz.h"
#include "seekers/qzry.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

TqzdjForm* qzdjForm = nullptr;

namespace {

const QString kCaption = QStringLiteral("提示信息");

const QString kInsertSql = QStringLiteral(
    "insert into [求职登记] ([姓名],[状态],[性别],[交费],[身份证号],[出生日期],[身高],[专业],"
    "[学历],[毕业时间],[固话],[手机],[QQ],[电子邮箱],[登记时间],[欲从事岗位],[家庭住址],"
    "[待遇要求],[求职区域意向],[工作经历],[备注],[照片])"
    " values(:xm,:zt,:xb,:jf,:sfzh,:csrq,:sg,:zy,:xl,:bysj,:gh,:sj,:qq,:dzyx,:djsj,:ycsgw,"
    ":jtzz,:dyyq,:qzqyyx,:gzjl,:bz,:zp)");

// A modification keeps the stored registration date, so 登记时间 is not written here.
const QString kUpdateSql = QStringLiteral(
    "update [求职登记] set [姓名]=:xm,[性别]=:xb,[身份证号]=:sfzh,[出生日期]=:csrq,[身高]=:sg,"
    "[专业]=:zy,[学历]=:xl,[毕业时间]=:bysj,[固话]=:gh,[手机]=:sj,[QQ]=:qq,[电子邮箱]=:dzyx,"
    "[欲从事岗位]=:ycsgw,[家庭住址]=:jtzz,[待遇要求]=:dyyq,[求职区域意向]=:qzqyyx,"
    "[工作经历]=:gzjl,[备注]=:bz,[照片]=:zp where [编号]=:bh");

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

db::Value DateParam(const DateEdit* e) {
  const QString t = e->text().trimmed();
  if (t.isEmpty()) return db::Value::null();
  return db::Value(ParseDateText(t));
}

QString PictureFilter() {
  QStringList patterns;
  for (const QByteArray& f : QImageReader::supportedImageFormats())
    patterns << QStringLiteral("*.") + QString::fromLatin1(f);
  return QStringLiteral("图片文件 (%1);;所有文件 (*)").arg(patterns.join(QLatin1Char(' ')));
}

}  // namespace

TqzdjForm::TqzdjForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("qzdjForm"));
  setWindowTitle(QStringLiteral("求职登记"));

  Edit1 = Named(new QLineEdit(this), "Edit1");
  ComboBox1 = Named(new QComboBox(this), "ComboBox1");
  Edit2 = Named(new QLineEdit(this), "Edit2");
  DateEdit1 = Named(new DateEdit(this), "DateEdit1");
  Edit3 = Named(new QLineEdit(this), "Edit3");
  Edit4 = Named(new QLineEdit(this), "Edit4");
  ComboBox2 = Named(new QComboBox(this), "ComboBox2");
  DateEdit2 = Named(new DateEdit(this), "DateEdit2");
  Edit5 = Named(new QLineEdit(this), "Edit5");
  Edit6 = Named(new QLineEdit(this), "Edit6");
  Edit7 = Named(new QLineEdit(this), "Edit7");
  Edit8 = Named(new QLineEdit(this), "Edit8");
  Label12 = Named(new QLabel(QStringLiteral("欲从事岗位："), this), "Label12");
  Edit9 = Named(new QLineEdit(this), "Edit9");
  Edit10 = Named(new QLineEdit(this), "Edit10");
  Edit11 = Named(new QLineEdit(this), "Edit11");
  ComboBox3 = Named(new QComboBox(this), "ComboBox3");
  Edit12 = Named(new QLineEdit(this), "Edit12");
  Memo1 = Named(new QPlainTextEdit(this), "Memo1");
  Image1 = Named(new QLabel(this), "Image1");
  BitBtn3 = Named(new QPushButton(QStringLiteral("选择照片"), this), "BitBtn3");
  BitBtn4 = Named(new QPushButton(QStringLiteral("清理照片"), this), "BitBtn4");
  BitBtn1 = Named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1");
  BitBtn2 = Named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2");

  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) b->setAutoDefault(false);

  Label12->setToolTip(QStringLiteral("请点击选择欲从事岗位"));
  Label12->setStyleSheet(QStringLiteral("color: rgb(255,0,0); text-decoration: underline;"));
  Label12->setCursor(Qt::PointingHandCursor);
  Label12->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label12->installEventFilter(this);
  Edit9->setToolTip(QStringLiteral("请点击前面文字选择欲从事岗位"));

  Edit3->installEventFilter(this);
  Edit3->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setTabChangesFocus(true);
  Memo1->setMinimumHeight(90);

  Image1->setScaledContents(true);
  Image1->setFixedSize(103, 123);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setFrameShape(QFrame::Panel);
  Image1->setFrameShadow(QFrame::Sunken);

  for (QWidget* w :
       {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit4),
        static_cast<QWidget*>(Edit5), static_cast<QWidget*>(Edit6), static_cast<QWidget*>(Edit7),
        static_cast<QWidget*>(Edit8), static_cast<QWidget*>(ComboBox1),
        static_cast<QWidget*>(ComboBox2), static_cast<QWidget*>(DateEdit1),
        static_cast<QWidget*>(DateEdit2)})
    w->setMinimumWidth(150);

  // Fields in two columns, the photo panel at the right.
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(6);
  auto pair = [&](int row, int col, const QString& caption, QWidget* field) {
    grid->addWidget(Caption(caption, this), row, col);
    grid->addWidget(field, row, col + 1);
  };
  pair(0, 0, QStringLiteral("姓    名："), Edit1);
  pair(0, 2, QStringLiteral("性    别："), ComboBox1);
  pair(1, 0, QStringLiteral("身份证号："), Edit2);
  pair(1, 2, QStringLiteral("出生日期："), DateEdit1);
  auto* height = new QHBoxLayout;
  height->setContentsMargins(0, 0, 0, 0);
  height->addWidget(Edit3, 1);
  height->addWidget(new QLabel(QStringLiteral("(厘米)"), this));
  grid->addWidget(Caption(QStringLiteral("身    高："), this), 2, 0);
  grid->addLayout(height, 2, 1);
  pair(2, 2, QStringLiteral("专    业："), Edit4);
  pair(3, 0, QStringLiteral("学    历："), ComboBox2);
  pair(3, 2, QStringLiteral("毕业时间："), DateEdit2);
  pair(4, 0, QStringLiteral("固    话："), Edit5);
  pair(4, 2, QStringLiteral("手    机："), Edit6);
  pair(5, 0, QStringLiteral("QQ 号 码："), Edit7);
  pair(5, 2, QStringLiteral("电子邮箱："), Edit8);
  grid->addWidget(Label12, 6, 0);
  grid->addWidget(Edit9, 6, 1, 1, 3);
  grid->addWidget(Caption(QStringLiteral("家庭住址："), this), 7, 0);
  grid->addWidget(Edit10, 7, 1, 1, 3);
  pair(8, 0, QStringLiteral("待遇要求："), Edit11);
  pair(8, 2, QStringLiteral("求职区域："), ComboBox3);
  grid->addWidget(Caption(QStringLiteral("备    注："), this), 9, 0);
  grid->addWidget(Edit12, 9, 1, 1, 3);
  auto* memoCaption = Caption(QStringLiteral("工作经历："), this);
  memoCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
  grid->addWidget(memoCaption, 10, 0);
  grid->addWidget(Memo1, 10, 1, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  auto* photoPanel = Named(new QFrame(this), "Panel1");
  photoPanel->setFrameShape(QFrame::StyledPanel);
  auto* photo = new QVBoxLayout(photoPanel);
  photo->setContentsMargins(8, 8, 8, 8);
  photo->addWidget(Image1, 0, Qt::AlignHCenter);
  photo->addWidget(BitBtn3);
  photo->addWidget(BitBtn4);

  auto* side = new QVBoxLayout;
  side->addWidget(photoPanel);
  side->addStretch(1);
  side->addWidget(BitBtn1);
  side->addWidget(BitBtn2);

  auto* top = new QHBoxLayout(this);
  top->setContentsMargins(12, 12, 12, 12);
  top->setSpacing(12);
  top->addLayout(grid, 1);
  top->addLayout(side);

  QWidget* order[] = {Edit1,   ComboBox1, Edit2,     DateEdit1->lineEdit(),
                      Edit3,   Edit4,     ComboBox2, DateEdit2->lineEdit(),
                      Edit5,   Edit6,     Edit7,     Edit8,
                      Edit9,   Edit10,    Edit11,    ComboBox3,
                      Edit12,  Memo1,     BitBtn3,   BitBtn4,
                      BitBtn1, BitBtn2};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  connect(BitBtn1, &QPushButton::clicked, this, Guard([this] { BitBtn1Click(); }));
  connect(BitBtn2, &QPushButton::clicked, this, Guard([this] { BitBtn2Click(); }));
  connect(BitBtn3, &QPushButton::clicked, this, Guard([this] { BitBtn3Click(); }));
  connect(BitBtn4, &QPushButton::clicked, this, Guard([this] { BitBtn4Click(); }));

  InstallEnterNavigation(this, EnterVariant::MemoNewLine);
  IgnoreEscape(this);
  FormCreate();
  resize(sizeHint().expandedTo(QSize(640, 470)));
  MakeFixedDialog(this);
}

TqzdjForm::~TqzdjForm() {
  if (qzdjForm == this) qzdjForm = nullptr;
}

void TqzdjForm::FormCreate() {
  ComboBox1->clear();
  ComboBox1->addItems({QStringLiteral("男"), QStringLiteral("女")});
  ComboBox1->setCurrentIndex(-1);
  ComboBox2->clear();
  ComboBox2->addItems(schema::SeekerEducationLevels());
  ComboBox2->setCurrentIndex(-1);
  OpenPictureDialog1.caption = QStringLiteral("选择照片");
  OpenPictureDialog1.filter = PictureFilter();
  newMode = false;
  standalone = false;
  seekerNo = 0;
  photoPath.clear();
  LoadPhoto(QString());
}

void TqzdjForm::SetInputMethodName(const QString& name) {
  for (QWidget* w :
       {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12})
    SetImeName(w, name);
  SetImeName(Memo1, name);
}

void TqzdjForm::RefillRegions() {
  const QStringList regions =
      tessaryDMForm->ReadList(QStringLiteral("工作区域"), QStringLiteral("名称"));
  ComboBox3->clear();
  ComboBox3->addItems(regions);
  ComboBox3->setCurrentIndex(-1);
}

void TqzdjForm::EmptyFields() {
  for (QLineEdit* e :
       {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12})
    e->clear();
  Memo1->clear();
  DateEdit1->clear();
  DateEdit2->clear();
  ComboBox1->setCurrentIndex(-1);
  ComboBox2->setCurrentIndex(-1);
  ComboBox3->setCurrentIndex(-1);
}

void TqzdjForm::LoadPhoto(const QString& path) {
  QPixmap picture;
  if (!path.isEmpty() && QFile::exists(path)) picture.load(path);
  if (picture.isNull()) {
    Image1->clear();
    Image1->setText(QStringLiteral("（照片）"));
  } else {
    Image1->setPixmap(picture);
  }
}

void TqzdjForm::OpenNew(bool standaloneCall) {
  RefillRegions();
  EmptyFields();
  photoPath.clear();
  LoadPhoto(QString());
  newMode = true;
  standalone = standaloneCall;
  Edit1->setFocus();
  ShowModal(this);
}

void TqzdjForm::OpenModify() {
  db::DataSet* ds = tessaryDMForm->ADODS_qzdj;
  if (!ds->active() || ds->recordCount() == 0) return;
  RefillRegions();

  auto text = [ds](const char* column) { return ds->field(QString::fromUtf8(column)).toString(); };
  Edit1->setText(text("姓名"));
  Edit2->setText(text("身份证号"));
  Edit4->setText(text("专业"));
  Edit5->setText(text("固话"));
  Edit6->setText(text("手机"));
  Edit7->setText(text("QQ"));
  Edit8->setText(text("电子邮箱"));
  Edit9->setText(text("欲从事岗位"));
  Edit10->setText(text("家庭住址"));
  Edit11->setText(text("待遇要求"));
  Edit12->setText(text("备注"));
  Memo1->setPlainText(text("工作经历"));

  const double height = ds->field(QStringLiteral("身高")).toDouble();
  if (height != 0)
    Edit3->setText(db::FormatMoney(height));
  else
    Edit3->clear();

  ComboBox1->setCurrentIndex(ComboBox1->findText(text("性别"), Qt::MatchExactly));
  ComboBox2->setCurrentIndex(ComboBox2->findText(text("学历"), Qt::MatchExactly));
  ComboBox3->setCurrentIndex(ComboBox3->findText(text("求职区域意向"), Qt::MatchExactly));

  auto date = [ds](const char* column) {
    const db::Value v = ds->field(QString::fromUtf8(column));
    return v.isNull() ? QDate() : v.toDate();
  };
  DateEdit1->setDate(date("出生日期"));
  DateEdit2->setDate(date("毕业时间"));

  photoPath = text("照片");
  LoadPhoto(photoPath);

  newMode = false;
  seekerNo = int(ds->field(QStringLiteral("编号")).toInt());
  standalone = false;
  Edit1->setFocus();
  ShowModal(this);
}

// Checks that need no database: required texts and convertible numbers and dates.
bool TqzdjForm::CheckInput() {
  auto refuse = [](QWidget* field, const QString& text) {
    ShowMessage(kCaption, text, MsgIcon::Warning);
    field->setFocus();
    return false;
  };
  if (Edit1->text().trimmed().isEmpty()) return refuse(Edit1, QStringLiteral("请输入求职人姓名！"));
  if (Edit9->text().trimmed().isEmpty())
    return refuse(Edit9, QStringLiteral("请输入求职人欲从事岗位！"));
  if (Edit3->text().isEmpty()) Edit3->setText(QStringLiteral("0"));

  auto badDate = [](const DateEdit* e) {
    const QString t = e->text().trimmed();
    return !t.isEmpty() && !ParseDateText(t).isValid();
  };
  if (badDate(DateEdit1))
    return refuse(DateEdit1->lineEdit(), QStringLiteral("出生日期不是有效的日期（yyyy-mm-dd）！"));
  bool ok = false;
  const double height = Edit3->text().trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(height)) return refuse(Edit3, QStringLiteral("身高必须是数字！"));
  if (badDate(DateEdit2))
    return refuse(DateEdit2->lineEdit(), QStringLiteral("毕业时间不是有效的日期（yyyy-mm-dd）！"));
  return true;
}

void TqzdjForm::BitBtn1Click() {
  if (!CheckInput()) return;

  db::DataSet* list = tessaryDMForm->ADODS_qzdj;
  if (!standalone) list->close();

  try {
    db::Query* q = tessaryDMForm->ADOQ_change;
    q->close();
    if (newMode) {
      q->setSQL(kInsertSql);
      q->setParam(QStringLiteral("zt"), schema::kWaiting);
      q->setParam(QStringLiteral("jf"), 0);
      q->setParam(QStringLiteral("djsj"),
                  QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    } else {
      q->setSQL(kUpdateSql);
      q->setParam(QStringLiteral("bh"), seekerNo);
    }
    q->setParam(QStringLiteral("xm"), Edit1->text().trimmed());
    q->setParam(QStringLiteral("xb"), ComboBox1->currentText());
    q->setParam(QStringLiteral("sfzh"), Edit2->text().trimmed());
    q->setParam(QStringLiteral("csrq"), DateParam(DateEdit1));
    q->setParam(QStringLiteral("sg"), Edit3->text().trimmed().toDouble());
    q->setParam(QStringLiteral("zy"), Edit4->text().trimmed());
    q->setParam(QStringLiteral("xl"), ComboBox2->currentText());
    q->setParam(QStringLiteral("bysj"), DateParam(DateEdit2));
    q->setParam(QStringLiteral("gh"), Edit5->text().trimmed());
    q->setParam(QStringLiteral("sj"), Edit6->text().trimmed());
    q->setParam(QStringLiteral("qq"), Edit7->text().trimmed());
    q->setParam(QStringLiteral("dzyx"), Edit8->text().trimmed());
    q->setParam(QStringLiteral("ycsgw"), Edit9->text().trimmed());
    q->setParam(QStringLiteral("jtzz"), Edit10->text().trimmed());
    q->setParam(QStringLiteral("dyyq"), Edit11->text().trimmed());
    q->setParam(QStringLiteral("qzqyyx"), ComboBox3->currentText());
    q->setParam(QStringLiteral("bz"), Edit12->text().trimmed());
    q->setParam(QStringLiteral("gzjl"), Memo1->toPlainText().trimmed());
    q->setParam(QStringLiteral("zp"), photoPath);
    q->execSQL();
  } catch (...) {
    // The list must not stay closed under the open dialog.
    if (!standalone && !list->active()) {
      try {
        list->open();
        if (qzryForm) {
          qzryForm->LayoutSeekerGrid();
          qzryForm->ShowSeekerRecords();
        }
      } catch (...) {
      }
    }
    throw;
  }

  if (!standalone) {
    list->open();
    if (qzryForm) {
      qzryForm->LayoutSeekerGrid();
      qzryForm->ShowSeekerRecords();
    }
  }
  done(QDialog::Accepted);
}

void TqzdjForm::BitBtn2Click() { done(QDialog::Rejected); }

void TqzdjForm::BitBtn3Click() {
  OpenPictureDialog1.directory = DocumentsFolder();
  const QString file = ChooseOpenFile(OpenPictureDialog1);
  if (file.isEmpty()) return;
  QPixmap picture(file);
  if (picture.isNull()) {
    ShowErrorBox(QStringLiteral("无法读取图片文件“%1”。").arg(file));
    return;
  }
  photoPath = file;
  Image1->setPixmap(picture);
}

void TqzdjForm::BitBtn4Click() {
  photoPath.clear();
  LoadPhoto(QString());
}

void TqzdjForm::Label12Click() {
  if (gzxzForm) gzxzForm->OpenPicker();
}

void TqzdjForm::Edit3KeyPress(QChar& key) {
  const bool allowed = (key >= QLatin1Char('0') && key <= QLatin1Char('9')) ||
                       key == QLatin1Char('.') || key == QChar(0x08);
  if (!allowed) key = QChar();
}

bool TqzdjForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label12 && event->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() == Qt::LeftButton && Label12->rect().contains(me->position().toPoint()))
      RunGuarded([this] { Label12Click(); });
    return true;
  }
  if (watched == Edit3) {
    if (event->type() == QEvent::KeyPress) {
      auto* ke = static_cast<QKeyEvent*>(event);
      const QString text = ke->text();
      // Control keys (Enter, Tab, Esc, arrows, Delete) are not character keys; backspace is.
      if (text.isEmpty() || ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
      QChar key = text.at(0);
      if (key.category() == QChar::Other_Control && key != QChar(0x08)) return false;
      Edit3KeyPress(key);
      return key.isNull();
    }
    if (event->type() == QEvent::InputMethod) {
      auto* ie = static_cast<QInputMethodEvent*>(event);
      for (QChar c : ie->commitString()) {
        QChar key = c;
        Edit3KeyPress(key);
        if (key.isNull()) {
          QInputMethodEvent cleared;
          QCoreApplication::sendEvent(Edit3, &cleared);
          return true;
        }
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

