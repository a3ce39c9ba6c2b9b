#pragma once
// The borderless progress window shown while a compaction or cleanup works.
#include <QDialog>

class QLabel;

class TysgcForm : public QDialog {
  Q_OBJECT
 public:
  explicit TysgcForm(QWidget* parent = nullptr);
  ~TysgcForm() override;

  QLabel* Panel1;

  // Sets the caption and the panel's text, shows the window without making it modal and
  // lets it paint before the caller starts its work.
  void ShowProgress(const QString& caption, const QString& text);
  // Closes the window when the work has ended.
  void Finish();
};

extern TysgcForm* ysgcForm;

// Shows the progress window for one piece of work and closes it however the work ends.
class ProgressShown {
 public:
  ProgressShown(const QString& caption, const QString& text);
  ~ProgressShown();
  ProgressShown(const ProgressShown&) = delete;
  ProgressShown& operator=(const ProgressShown&) = delete;
};
