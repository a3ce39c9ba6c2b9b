#include "printing/mypreview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/choosers.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"

TPravelPreview* PravelPreview = nullptr;

namespace {

enum class Icon { FitPage, FitWidth, Actual, First, Prior, Next, Last, Setup, Print, Pdf };

void DrawSheet(QPainter& p, const QRectF& r) {
  QPainterPath path;
  const double fold = r.width() * 0.3;
  path.moveTo(r.topLeft());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.bottomRight());
  path.lineTo(r.bottomLeft());
  path.closeSubpath();
  p.setPen(QPen(QColor(0x55, 0x60, 0x70), 1.2));
  p.setBrush(Qt::white);
  p.drawPath(path);
  p.setPen(QColor(0xb0, 0xb8, 0xc4));
  for (double y = r.top() + r.height() * 0.35; y < r.bottom() - 2; y += r.height() * 0.16)
    p.drawLine(QPointF(r.left() + 2.5, y), QPointF(r.right() - 2.5, y));
}

void DrawArrowHead(QPainter& p, QPointF tip, QPointF dir, double size) {
  const QPointF n(-dir.y(), dir.x());
  QPolygonF head{tip, tip - dir * size + n * size * 0.6, tip - dir * size - n * size * 0.6};
  p.drawPolygon(head);
}

void DrawPrinter(QPainter& p) {
  p.setPen(QPen(QColor(0x40, 0x48, 0x55), 1.2));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(7, 2.5, 10, 7));  // paper in
  p.setBrush(QColor(0x8a, 0x96, 0xa8));
  p.drawRoundedRect(QRectF(2.5, 9, 19, 9), 2, 2);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(6.5, 14.5, 11, 7));  // paper out
  p.setPen(QColor(0x40, 0x48, 0x55));
  p.drawLine(QPointF(8.5, 17), QPointF(15.5, 17));
  p.drawLine(QPointF(8.5, 19), QPointF(14, 19));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x3c, 0xc0, 0x3c));
  p.drawEllipse(QPointF(18.5, 11.5), 1, 1);
}

QIcon MakeIcon(Icon kind) {
  QPixmap pm(48, 48);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(2, 2);
  const QColor blue(0x1f, 0x5f, 0xb8);
  switch (kind) {
    case Icon::FitPage:
    case Icon::FitWidth:
    case Icon::Actual: {
      DrawSheet(p, QRectF(4.5, 2.5, 15, 19));
      p.setPen(QPen(blue, 1.6));
      p.setBrush(blue);
      if (kind == Icon::FitPage) {
        p.drawLine(QPointF(12, 6), QPointF(12, 18));
        DrawArrowHead(p, QPointF(12, 3.5), QPointF(0, -1), 3.5);
        DrawArrowHead(p, QPointF(12, 20.5), QPointF(0, 1), 3.5);
      } else if (kind == Icon::FitWidth) {
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        DrawArrowHead(p, QPointF(2, 12), QPointF(-1, 0), 3.5);
        DrawArrowHead(p, QPointF(22, 12), QPointF(1, 0), 3.5);
      } else {
        QFont f;
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(4.5, 8, 15, 10), Qt::AlignCenter, QStringLiteral("1:1"));
      }
      break;
    }
    case Icon::First:
    case Icon::Prior:
    case Icon::Next:
    case Icon::Last: {
      p.setPen(QPen(blue.darker(130), 1));
      p.setBrush(blue);
      const bool back = kind == Icon::First || kind == Icon::Prior;
      const double x0 = back ? 16 : 8, x1 = back ? 8 : 16;
      p.drawPolygon(QPolygonF{QPointF(x1, 12), QPointF(x0, 5), QPointF(x0, 19)});
      if (kind == Icon::First) p.drawRect(QRectF(5, 5, 2.5, 14));
      if (kind == Icon::Last) p.drawRect(QRectF(16.5, 5, 2.5, 14));
      break;
    }
    case Icon::Setup: {
      DrawPrinter(p);
      p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
      p.setBrush(QColor(0xf0, 0xb0, 0x30));
      QPainterPath gear;
      const QPointF c(18.5, 18.5);
      for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8, r = (i % 2) ? 3.2 : 5;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i ? gear.lineTo(pt) : gear.moveTo(pt);
      }
      gear.closeSubpath();
      gear.addEllipse(c, 1.4, 1.4);
      p.drawPath(gear);
      break;
    }
    case Icon::Print:
      DrawPrinter(p);
      break;
    case Icon::Pdf: {
      DrawSheet(p, QRectF(4.5, 2.5, 15, 19));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xc8, 0x1e, 0x1e));
      p.drawRoundedRect(QRectF(1.5, 12, 17, 8), 1.5, 1.5);
      QFont f;
      f.setPixelSize(7);
      f.setBold(true);
      p.setFont(f);
      p.setPen(Qt::white);
      p.drawText(QRectF(1.5, 12, 17, 8), Qt::AlignCenter, QStringLiteral("PDF"));
      break;
    }
  }
  p.end();
  return QIcon(pm);
}

QToolButton* ToolButton(QToolBar* bar, const char* name, const QString& hint, Icon icon) {
  auto* b = MakeNamed<QToolButton>(bar, name);
  b->setToolTip(hint);
  b->setStatusTip(hint);
  b->setIcon(MakeIcon(icon));
  b->setIconSize(QSize(24, 24));
  b->setAutoRaise(true);
  bar->addWidget(b);
  return b;
}

QAction* Divider(QToolBar* bar, const char* name) {
  QAction* a = bar->addSeparator();
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

QString& LastPdfFolder() {
  static QString folder;
  return folder;
}

}  // namespace

TPravelPreview::TPravelPreview(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PravelPreview"));
  setWindowTitle(QStringLiteral("打印预览"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_DeleteOnClose);
  resize(700, 540);

  CoolBar1 = MakeNamed<QWidget>(this, "CoolBar1");
  ToolBar1 = MakeNamed<QToolBar>(CoolBar1, "ToolBar1");
  ToolBar1->setIconSize(QSize(24, 24));
  ToolButton1 =
      ToolButton(ToolBar1, "ToolButton1", QStringLiteral("按页面高度显示"), Icon::FitPage);
  ToolButton2 =
      ToolButton(ToolBar1, "ToolButton2", QStringLiteral("按页面宽度显示"), Icon::FitWidth);
  ToolButton3 = ToolButton(ToolBar1, "ToolButton3", QStringLiteral("按实际大小显示"), Icon::Actual);
  TrackBar1 = MakeNamed<QSlider>(ToolBar1, "TrackBar1", Qt::Horizontal);
  TrackBar1->setRange(0, 100);
  TrackBar1->setSingleStep(1);
  TrackBar1->setPageStep(10);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  TrackBar1->setTickInterval(10);
  TrackBar1->setFixedWidth(150);
  TrackBar1->setToolTip(QStringLiteral("任意比例调节"));
  ToolBar1->addWidget(TrackBar1);
  ToolButton4 = Divider(ToolBar1, "ToolButton4");
  ToolButton5 = ToolButton(ToolBar1, "ToolButton5", QStringLiteral("第一页"), Icon::First);
  ToolButton6 = ToolButton(ToolBar1, "ToolButton6", QStringLiteral("前一页"), Icon::Prior);
  ToolButton7 = ToolButton(ToolBar1, "ToolButton7", QStringLiteral("后一页"), Icon::Next);
  ToolButton8 = ToolButton(ToolBar1, "ToolButton8", QStringLiteral("最后一页"), Icon::Last);
  ToolButton9 = Divider(ToolBar1, "ToolButton9");
  ToolButton10 =
      ToolButton(ToolBar1, "ToolButton10", QStringLiteral("打印机和页面设置"), Icon::Setup);
  ToolButton11 = ToolButton(ToolBar1, "ToolButton11", QStringLiteral("打印"), Icon::Print);
  ToolButton13 = ToolButton(ToolBar1, "ToolButton13", QStringLiteral("导出PDF"), Icon::Pdf);
  ToolButton12 = Divider(ToolBar1, "ToolButton12");
  BitBtn1 = MakeButton(ToolBar1, "BitBtn1", QStringLiteral("关闭"), ButtonRole::Plain);
  ToolBar1->addWidget(BitBtn1);

  auto* coolLayout = new QHBoxLayout(CoolBar1);
  coolLayout->setContentsMargins(0, 0, 0, 0);
  coolLayout->addWidget(ToolBar1);

  QRPreview1 = MakeNamed<report::PreviewControl>(this, "QRPreview1");

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(CoolBar1);
  layout->addWidget(QRPreview1, 1);

  Connect(ToolButton1, this, &TPravelPreview::ToolButton1Click);
  Connect(ToolButton2, this, &TPravelPreview::ToolButton2Click);
  Connect(ToolButton3, this, &TPravelPreview::ToolButton3Click);
  Connect(TrackBar1, &QSlider::valueChanged, this, &TPravelPreview::TrackBar1Change);
  Connect(ToolButton5, this, &TPravelPreview::ToolButton5Click);
  Connect(ToolButton6, this, &TPravelPreview::ToolButton6Click);
  Connect(ToolButton7, this, &TPravelPreview::ToolButton7Click);
  Connect(ToolButton8, this, &TPravelPreview::ToolButton8Click);
  Connect(ToolButton10, this, &TPravelPreview::ToolButton10Click);
  Connect(ToolButton11, this, &TPravelPreview::ToolButton11Click);
  Connect(ToolButton13, this, &TPravelPreview::ToolButton13Click);
  Connect(BitBtn1, this, &TPravelPreview::BitBtn1Click);
  ConnectClose(this, this, &TPravelPreview::FormClose);
  FormCreate();
}

void TPravelPreview::FormCreate() { TrackBar1->setValue(TrackBar1->maximum() / 3); }

void TPravelPreview::FormClose() {}

void TPravelPreview::Bind(report::Report* report) { QRPreview1->bind(report); }

void TPravelPreview::ToolButton1Click() { QRPreview1->fitToPage(); }
void TPravelPreview::ToolButton2Click() { QRPreview1->fitToWidth(); }
void TPravelPreview::ToolButton3Click() { QRPreview1->setZoom(100); }
void TPravelPreview::TrackBar1Change() { QRPreview1->setZoom(TrackBar1->value() * 2); }

void TPravelPreview::ToolButton5Click() { QRPreview1->setPageNumber(1); }
void TPravelPreview::ToolButton6Click() {
  int page = QRPreview1->pageNumber() - 1;
  if (page == 0) page = 1;
  QRPreview1->setPageNumber(page);
}
void TPravelPreview::ToolButton7Click() { QRPreview1->setPageNumber(QRPreview1->pageNumber() + 1); }
void TPravelPreview::ToolButton8Click() { QRPreview1->setPageNumber(QRPreview1->pageCount()); }

void TPravelPreview::ToolButton10Click() {
  report::Report* r = QRPreview1->report();
  if (!r) return;
  QPrintDialog dialog(r->printer(), this);
  dialog.setWindowTitle(QStringLiteral("打印机和页面设置"));
  dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                    QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintToFile);
  dialog.setMinMax(1, std::max(1, QRPreview1->pageCount()));
  ShowModal(&dialog);
}

void TPravelPreview::ToolButton11Click() {
  report::Report* r = QRPreview1->report();
  if (!r) return;
  QPrinter* printer = r->printer();
  if (printer->outputFormat() == QPrinter::NativeFormat &&
      QPrinterInfo::availablePrinterNames().isEmpty()) {
    ShowMessage(
        kPromptCaption,
        QStringLiteral("没有可用的打印机，请在“打印机和页面设置”中选择打印机或打印到文件。"),
        MsgIcon::Warning);
    return;
  }
  r->print(printer, QRPreview1->pages());
}

void TPravelPreview::ToolButton13Click() {
  report::Report* r = QRPreview1->report();
  if (!r) return;
  Choice c;
  c.caption = QStringLiteral("导出PDF文件");
  c.filter = QStringLiteral("PDF文件 (*.pdf)");
  c.directory = LastPdfFolder().isEmpty() ? DocumentsFolder() : LastPdfFolder();
  QString file = ChooseSaveFile(c);
  if (file.isEmpty()) return;
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".pdf");
  LastPdfFolder() = QFileInfo(file).absolutePath();
  if (!r->writePdf(file, QRPreview1->pages()))
    ShowMessage(kPromptCaption,
                QStringLiteral("无法写入文件“%1”，PDF未导出。").arg(QDir::toNativeSeparators(file)),
                MsgIcon::Warning);
}

void TPravelPreview::BitBtn1Click() { close(); }

void PreviewReport(report::Report* report) {
  if (!report) return;
  // The window belongs to the modal window that asked for it, if any: a window outside the
  // modal one would take no input while it runs.
  auto* window = new TPravelPreview(QApplication::activeModalWidget());
  window->Bind(report);
  // Maximised; the geometry also fills the screen where no window manager maximises.
  if (QScreen* s = window->screen()) window->setGeometry(s->availableGeometry());
  window->setWindowState(window->windowState() | Qt::WindowMaximized);
  ShowAndWait(window);
}
