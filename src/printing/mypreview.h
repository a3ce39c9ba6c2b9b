#pragma once
// The print preview window: zoom, paging, printer set-up, printing and PDF export of one
// laid-out report. Each preview is a window of its own, freed when it closes.
#include <QDialog>

class QAction;
class QPushButton;
class QSlider;
class QToolBar;
class QToolButton;
class QWidget;

namespace report {
class PreviewControl;
class Report;
}  // namespace report

class TPravelPreview : public QDialog {
  Q_OBJECT
 public:
  explicit TPravelPreview(QWidget* parent = nullptr);

  QWidget* CoolBar1;
  QToolBar* ToolBar1;
  QToolButton* ToolButton1;   // 按页面高度显示
  QToolButton* ToolButton2;   // 按页面宽度显示
  QToolButton* ToolButton3;   // 按实际大小显示
  QSlider* TrackBar1;         // 任意比例调节
  QAction* ToolButton4;       // divider
  QToolButton* ToolButton5;   // 第一页
  QToolButton* ToolButton6;   // 前一页
  QToolButton* ToolButton7;   // 后一页
  QToolButton* ToolButton8;   // 最后一页
  QAction* ToolButton9;       // divider
  QToolButton* ToolButton10;  // 打印机和页面设置
  QToolButton* ToolButton11;  // 打印
  QToolButton* ToolButton13;  // 导出PDF
  QAction* ToolButton12;      // divider
  QPushButton* BitBtn1;       // 关闭
  report::PreviewControl* QRPreview1;

  // Binds the preview to a laid-out report: page 1, fitted to the width.
  void Bind(report::Report* report);

 public slots:
  void FormCreate();
  void FormClose();
  void ToolButton1Click();
  void ToolButton2Click();
  void ToolButton3Click();
  void TrackBar1Change();
  void ToolButton5Click();
  void ToolButton6Click();
  void ToolButton7Click();
  void ToolButton8Click();
  void ToolButton10Click();
  void ToolButton11Click();
  void ToolButton13Click();
  void BitBtn1Click();
};

// Created at start-up with every window; each preview is a new window of its own.
extern TPravelPreview* PravelPreview;

// The hand-over of a report host's preview event: a new preview window bound to the
// report's pages, shown through ShowAndWait; returns when it has closed.
void PreviewReport(report::Report* report);
