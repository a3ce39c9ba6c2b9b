#pragma once
// The main window's background picture: the file, the size of its area and the display
// mode, previewed on a scale model of the main window's free area.
#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include "platform/widgets/choosers.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TBackSelectForm : public QDialog {
  Q_OBJECT
 public:
  explicit TBackSelectForm(QWidget* parent = nullptr);
  ~TBackSelectForm() override;

  QLabel* Label1;
  QLineEdit* Edit1;  // 图片宽度
  QLabel* Label2;
  QLineEdit* Edit2;  // 图片高度
  QPushButton* BitBtn3;  // 选择背景图片
  QPushButton* BitBtn1;  // 确定 (default)
  QPushButton* BitBtn2;  // 取消 (Esc)
  QCheckBox* CheckBox1;  // crop
  QCheckBox* CheckBox2;  // proportional
  QCheckBox* CheckBox3;  // stretch
  QFrame* Panel1;        // the scale model of the free area
  QLabel* Image1;        // the preview picture
  Choice OpenDialog1;

  // The picture file last chosen during the run (empty until one is chosen), and its size.
  QString fileName;
  QSize pictureSize;

  // Shows the dialog; "确定" places the chosen picture in the main window (whose outer size
  // is W × H) through PicturePlaced.
  void OpenPicture();
  // The window whose outer size is W × H and which shows the picture (start-up sets it).
  void SetMainWindow(QWidget* window) { mainWindow_ = window; }

  static const QString UpdateSql;

  // W and H: the main window's outer size.
  QSize MainSize() const;
  // Where "确定" puts the main picture for the area w × h.
  QRect MainPictureArea(int w, int h) const;

 public slots:
  void Edit1KeyPress(QChar& key);
  void Edit2KeyPress(QChar& key) { Edit1KeyPress(key); }
  void Edit1Change();
  void Edit2Change();
  void Edit1KeyUp();
  void Edit2KeyUp();
  void CheckBox1Click();
  void CheckBox2Click();
  void CheckBox3Click();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();

 private:
  void CheckValue(QLineEdit* edit, int limit, const QString& tooSmall, const QString& tooLarge);
  void AfterKeyUp(bool widthChanged);
  void ChooseMode(QCheckBox* box);
  // The preview for w × h, or the whole picture fitted into the frame.
  void PlacePreview(int w, int h);
  void FitPreview();
  QPointer<QWidget> mainWindow_;

 signals:
  // "确定": the picture file, its area in the main window's client coordinates, and whether
  // it stretches to that area.
  void PicturePlaced(const QString& file, const QRect& area, bool stretch);
};

extern TBackSelectForm* BackSelectForm;

