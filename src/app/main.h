#pragma once
// The main window: tool bar, menu, caption panels, maintenance bar, background picture,
// animated strip and status bar. Every other screen is opened from here.
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>

class AgencyHintBar;
class QAction;
class QFrame;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolBar;
class QToolButton;

// A large caption panel with a resting and a pressed look. Panels with a press effect are
// pressed while the mouse button is down; `clicked` runs before the release ends the press,
// so a panel that opens a modal window stays pressed until that window closes.
class CaptionPanel : public QLabel {
  Q_OBJECT
 public:
  CaptionPanel(const QString& caption, bool pressEffect, QWidget* parent = nullptr);
  bool pressed() const { return pressed_; }
  void setPressed(bool on);
  QString caption() const { return text(); }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  bool pressEffect_;
  bool pressed_ = false;
  bool down_ = false;
};

// The status bar's fixed-width panels.
class PanelStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit PanelStatusBar(const QList<int>& widths, QWidget* parent = nullptr);
  int panelCount() const { return int(widths_.size()); }
  int panelWidth(int i) const { return widths_.value(i); }
  QString panelText(int i) const { return texts_.value(i); }
  void setPanelText(int i, const QString& text);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QList<int> widths_;
  QStringList texts_;
};

// The animated strip across the bottom: a band that scrolls continuously while shown.
class StripAnimator : public QWidget {
  Q_OBJECT
 public:
  explicit StripAnimator(QWidget* parent = nullptr);
  bool playing() const { return timer_.isActive(); }
  int frame() const { return offset_; }
  void advance();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  QTimer timer_;
  QPixmap tile_;
  int offset_ = 0;
};

class TmainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TmainForm(QWidget* parent = nullptr);

  QMenuBar* MainMenu1;
  QAction* N1;
  QAction* N2;
  QAction* N3;
  QAction* StatisticsAction;  // 统计分析
  QAction* N4;
  QAction* N7;
  QAction* N8;
  QAction* N9;
  QAction* N10;
  QAction* N11;
  QAction* N5;
  QAction* N12;
  QAction* N14;
  QAction* N15;
  QAction* N6;

  QFrame* CoolBar1;
  QToolBar* ToolBar1;
  QToolButton* ToolButton1;
  QToolButton* ToolButton2;
  QToolButton* ToolButton3;
  QToolButton* ToolButton5;
  QToolButton* ToolButton6;
  QToolButton* ToolButton7;
  QToolButton* ToolButton9;
  QToolButton* ToolButton18;
  QToolButton* ToolButton11;
  QToolButton* ToolButton12;
  QToolButton* ToolButton13;
  QToolButton* ToolButton15;
  QToolButton* StatisticsButton;  // 统计分析
  QToolButton* ToolButton16;

  QFrame* Panel1;
  CaptionPanel* Panel2;
  CaptionPanel* Panel3;
  CaptionPanel* Panel4;
  CaptionPanel* Panel5;
  CaptionPanel* Panel6;
  CaptionPanel* Panel8;
  CaptionPanel* Panel9;
  CaptionPanel* Panel10;
  CaptionPanel* Panel11;

  QFrame* Panel13;
  AgencyHintBar* AgencyHint;  // while 用户名称 is empty
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QPushButton* BitBtn3;
  QPushButton* BitBtn4;
  QPushButton* BitBtn5;

  QLabel* Image1;
  StripAnimator* RxGIFAnimator1;
  PanelStatusBar* StatusBar1;

  // Moves Image1 for the current window size (its size is kept).
  void PlacePicture();
  // Shows the background picture `file` (nothing when it is not a file) in the picture area
  // pictureWidth × pictureHeight; modes 2 and 3 stretch it to the area.
  void ShowPicture(const QString& file, int mode);
  // Shows the picture `file` in `area` of the window (nothing when it is not a file),
  // stretched to the area or unscaled from its top-left corner.
  Q_INVOKABLE void ShowPictureAt(const QString& file, const QRect& area, bool stretch);
  // Sets the caption and the status bar's agency panel for the agency's name.
  Q_INVOKABLE void ShowAgencyName(const QString& name);
  // Sets the status bar's operator panel.
  void ShowOperatorName(const QString& name);
  // Hides the maintenance bar and returns "系统维护" to its resting look.
  void HideMaintenanceBar();
  // Asks before leaving; on OK announces systemExit (start-up answers it with the exit-time
  // backup and the closing of the login window). Returns true when the program is ending.
  bool ExitSystem();

  // Set while the program ends: closing then needs no question.
  bool ending = false;

 public slots:
  // Tool bar.
  void ToolButton1Click();
  void ToolButton2Click();
  void ToolButton3Click();
  void ToolButton5Click();
  void ToolButton6Click();
  void ToolButton7Click();
  void ToolButton9Click();
  void ToolButton18Click();
  void ToolButton11Click();
  void ToolButton12Click();
  void ToolButton13Click();
  void ToolButton15Click();
  void ToolButton16Click();
  void StatisticsButtonClick();
  // Caption panels.
  void Panel2Click();
  void Panel3Click();
  void Panel4Click();
  void Panel5Click();
  void Panel6Click();
  void Panel8Click();
  void Panel9Click();
  void Panel10Click();
  void Panel11Click();
  // Maintenance bar.
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void BitBtn5Click();
  // Menu.
  void N1Click();
  void N2Click();
  void N3Click();
  void StatisticsActionClick();
  void N7Click();
  void N8Click();
  void N9Click();
  void N10Click();
  void N11Click();
  void N12Click();
  void N14Click();
  void N15Click();
  void N6Click();

 signals:
  void systemExit();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void OpenShiftChange();
  void OpenOperators();
  void OpenBackgroundPicture();
  bool firstShow_ = true;
};

extern TmainForm* mainForm;
