#pragma once
// Automatic matching: the waiting seekers who want an opening's job, or the valid openings
// that offer a job a seeker wants; a double-click goes on to the referral dialog.
#include <QDialog>

class QLabel;
class DBGrid;
namespace db {
class DataSet;
}

class TzyjsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TzyjsForm(QWidget* parent = nullptr);
  ~TzyjsForm() override;

  DBGrid* DBGrid1;
  QLabel* Label1;
  db::DataSet* DS_zyjs = nullptr;  // the data set the opener attached

  // From the employer list: seekers for the current opening of ADOQ_zgxx.
  void MatchSeekers();
  // From the seeker list: openings for the current seeker of ADODS_qzdj.
  void MatchOpenings();

 public slots:
  void DBGrid1DblClick();
  void FormClose();

 private:
  void Attach(db::DataSet* ds);
};

extern TzyjsForm* zyjsForm;
