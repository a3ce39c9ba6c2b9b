/*
 * Shows a report in a preview window with zoom, paging, printer setup, printing and PDF export.
 * PreviewReport creates the window, binds the report and waits for the window to close. The
 * buttons act on the preview control; those for setup, printing and export first ask it for the
 * bound report and do nothing without one. Setup and printing share the report's own printer
 * object, so choices made in the setup dialog apply to the next print. The folder of the last PDF
 * export is remembered until the program ends.
 */
#include "printing/mypreview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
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
#include "platform/widgets/icons.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"

TPravelPreview* PravelPreview = nullptr;

namespace {

// The button shows only an icon, so the hint, as tool tip and status tip, is what explains it to
// the user.
QToolButton* ToolButton(QToolBar* bar, const char* name, const QString& hint, const char* icon) {
  auto* b = MakeNamed<QToolButton>(bar, name);
  b->setToolTip(hint);
  b->setStatusTip(hint);
  b->setIcon(SvgIcon(QString::fromLatin1(icon), {24, 48}));
  b->setIconSize(QSize(24, 24));
  b->setAutoRaise(true);
  bar->addWidget(b);
  return b;
}

// A separator is an action that the tool bar creates itself, so its object name is set afterwards.
QAction* Divider(QToolBar* bar, const char* name) {
  QAction* a = bar->addSeparator();
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

// Returns a reference, so callers both read and assign the folder through it. It is empty until a
// file has been chosen for the first export.
QString& LastPdfFolder() {
  static QString folder;
  return folder;
}

}  // namespace

TPravelPreview::TPravelPreview(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PravelPreview"));
  setWindowTitle(QStringLiteral("打印预览"));
  // This replaces the whole set of flags: the dialog becomes an ordinary top-level window with
  // maximise and close buttons, and no minimise button is requested.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  // The window deletes itself once closed, so whoever opened it must neither delete it nor use it
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(700, 540);

  CoolBar1 = MakeNamed<QWidget>(this, "CoolBar1");
  ToolBar1 = MakeNamed<QToolBar>(CoolBar1, "ToolBar1");
  ToolBar1->setIconSize(QSize(24, 24));
  ToolButton1 =
      ToolButton(ToolBar1, "ToolButton1", QStringLiteral("按页面高度显示"), "fit-page");
  ToolButton2 =
      ToolButton(ToolBar1, "ToolButton2", QStringLiteral("按页面宽度显示"), "fit-width");
  ToolButton3 = ToolButton(ToolBar1, "ToolButton3", QStringLiteral("按实际大小显示"), "actual-size");
  TrackBar1 = MakeNamed<QSlider>(ToolBar1, "TrackBar1", Qt::Horizontal);
  // Slider units are half percents of zoom: TrackBar1Change doubles the value, so the range
  // reaches 200 percent.
  TrackBar1->setRange(0, 100);
  TrackBar1->setSingleStep(1);
  TrackBar1->setPageStep(10);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  TrackBar1->setTickInterval(10);
  TrackBar1->setFixedWidth(150);
  TrackBar1->setToolTip(QStringLiteral("任意比例调节"));
  ToolBar1->addWidget(TrackBar1);
  ToolButton4 = Divider(ToolBar1, "ToolButton4");
  ToolButton5 = ToolButton(ToolBar1, "ToolButton5", QStringLiteral("第一页"), "first-page");
  ToolButton6 = ToolButton(ToolBar1, "ToolButton6", QStringLiteral("前一页"), "prior-page");
  ToolButton7 = ToolButton(ToolBar1, "ToolButton7", QStringLiteral("后一页"), "next-page");
  ToolButton8 = ToolButton(ToolBar1, "ToolButton8", QStringLiteral("最后一页"), "last-page");
  ToolButton9 = Divider(ToolBar1, "ToolButton9");
  ToolButton10 =
      ToolButton(ToolBar1, "ToolButton10", QStringLiteral("打印机和页面设置"), "print-setup");
  ToolButton11 = ToolButton(ToolBar1, "ToolButton11", QStringLiteral("打印"), "print");
  ToolButton13 = ToolButton(ToolBar1, "ToolButton13", QStringLiteral("导出PDF"), "pdf");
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
  // Runs after the connections are made, because the slider's first value has to reach
  // TrackBar1Change to set the starting zoom.
  FormCreate();
}

// 100 / 3 is 33 in integers, which differs from the slider's initial 0, so valueChanged fires and
// the preview starts at 66 percent. No report is bound yet at this point.
void TPravelPreview::FormCreate() { TrackBar1->setValue(TrackBar1->maximum() / 3); }

void TPravelPreview::FormClose() {}

void TPravelPreview::Bind(report::Report* report) { QRPreview1->bind(report); }

void TPravelPreview::ToolButton1Click() { QRPreview1->fitToPage(); }
void TPravelPreview::ToolButton2Click() { QRPreview1->fitToWidth(); }
void TPravelPreview::ToolButton3Click() { QRPreview1->setZoom(100); }
// One slider step is two percent; the middle position, 50, gives the 100 percent that
// ToolButton3Click sets directly.
void TPravelPreview::TrackBar1Change() { QRPreview1->setZoom(TrackBar1->value() * 2); }

void TPravelPreview::ToolButton5Click() { QRPreview1->setPageNumber(1); }
void TPravelPreview::ToolButton6Click() {
  int page = QRPreview1->pageNumber() - 1;
  // On page 1 the subtraction gives 0, so the preview stays on page 1.
  if (page == 0) page = 1;
  QRPreview1->setPageNumber(page);
}
void TPravelPreview::ToolButton7Click() { QRPreview1->setPageNumber(QRPreview1->pageNumber() + 1); }
void TPravelPreview::ToolButton8Click() { QRPreview1->setPageNumber(QRPreview1->pageCount()); }

// The dialog edits the report's own printer and prints nothing itself; ToolButton11Click later
// uses the same object with the settings accepted here.
void TPravelPreview::ToolButton10Click() {
  report::Report* r = QRPreview1->report();
  if (!r) return;
  QPrintDialog dialog(r->printer(), this);
  dialog.setWindowTitle(QStringLiteral("打印机和页面设置"));
  dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                    QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintToFile);
  // A preview without pages would give a range of 1 to 0; the lower limit of 1 keeps it valid.
  dialog.setMinMax(1, std::max(1, QRPreview1->pageCount()));
  ShowModal(&dialog);
}

void TPravelPreview::ToolButton11Click() {
  report::Report* r = QRPreview1->report();
  if (!r) return;
  QPrinter* printer = r->printer();
  // Only native output needs an installed printer. A printer object set to PDF output passes this
  // test even on a machine with no printers.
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
  // The first export starts in the documents folder, later ones in the folder chosen last.
  c.directory = LastPdfFolder().isEmpty() ? DocumentsFolder() : LastPdfFolder();
  QString file = ChooseSaveFile(c);
  // An empty name means that nothing was chosen, so the export ends without a message and the
  // remembered folder stays as it was.
  if (file.isEmpty()) return;
  // "list" becomes "list.pdf", while a name that already has a suffix is kept as typed.
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".pdf");
  // Remembered before writing, so the next attempt starts in the same folder even when this one
  // fails.
  LastPdfFolder() = QFileInfo(file).absolutePath();
  if (!r->writePdf(file, QRPreview1->pages()))
    ShowMessage(kPromptCaption,
                QStringLiteral("无法写入文件“%1”，PDF未导出。").arg(QDir::toNativeSeparators(file)),
                MsgIcon::Warning);
}

void TPravelPreview::BitBtn1Click() { close(); }

// A null report opens nothing. Otherwise the report must stay alive until this returns, since the
// window works on it the whole time.
void PreviewReport(report::Report* report) {
  if (!report) return;
  // The window belongs to the modal window that asked for it, if any: a window outside the
  // modal one would take no input while it runs.
  auto* window = new TPravelPreview(QApplication::activeModalWidget());
  window->Bind(report);
  // Maximised; the geometry also fills the screen where no window manager maximises.
  if (QScreen* s = window->screen()) window->setGeometry(s->availableGeometry());
  window->setWindowState(window->windowState() | Qt::WindowMaximized);
  // `window` may already be deleted when this returns, because it deletes itself on closing; do
  // not use the pointer after this call.
  ShowAndWait(window);
}
