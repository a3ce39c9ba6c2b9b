/*
 * Empties the business tables listed in DeleteSql, after a backup copy has been made, and records
 * what was removed. The button's handler runs the whole course: it asks whether other desks stand
 * in the way, saves the copy, passes the deletes to the data module as one piece of work and
 * writes the log entry. A refusal or a failed copy ends it with a message before the first delete.
 * The data module, tessaryDMForm, must exist before the button is pressed.
 */
#include "maintenance/sjql.h"

#include <QDateTime>
#include <QDir>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "maintenance/look.h"
#include "maintenance/ysgc.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "store/maintenance.h"
#include "store/desks.h"
#include "store/tessaryDM.h"
#include "platform/os/clock.h"
#include "store/oplog.h"

TsjqlForm* sjqlForm = nullptr;

const QStringList TsjqlForm::NoteLines = {
    QStringLiteral("      "),
    QStringLiteral("    系统数据只能清理一次，请慎重使"),
    QStringLiteral("用本功能。本功能只清除各项单据及帐"),
    QStringLiteral("务数据，系统各项基本档案各项数据不"),
    QStringLiteral("在清理范围，继续保留。如需清除请用"),
    QStringLiteral("户自行删除。"),
};

namespace {
// The table a "Delete From [table]" statement empties.
QString DeletedTable(const QString& sql) {
  // For "Delete From [求职登记]" the brackets stand at 12 and 17, so four characters are taken from
  // 13.
  const qsizetype open = sql.indexOf(QLatin1Char('['));
  return sql.mid(open + 1, sql.indexOf(QLatin1Char(']')) - open - 1);
}
}  // namespace

// The brackets are needed beyond the SQL: DeletedTable finds the table's name for the log by them.
const QStringList TsjqlForm::DeleteSql = {
    QStringLiteral("Delete From [求职登记]"), QStringLiteral("Delete From [单位登记]"),
    QStringLiteral("Delete From [用工登记]"), QStringLiteral("Delete From [职介登记]"),
    QStringLiteral("Delete From [收费登记]"),
};

TsjqlForm::TsjqlForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("sjqlForm"));
  setWindowTitle(QStringLiteral("数据清理"));

  BitBtn1 = look::MakeActionButton(this, "BitBtn1", QStringLiteral("开始清理"),
                                              QColor(255, 0, 0));
  Memo1 = look::MakeNote(this, "Memo1", NoteLines);

  look::LayOutActionWindow(this, BitBtn1, Memo1);
  Connect(BitBtn1, this, &TsjqlForm::BitBtn1Click);
}

TsjqlForm::~TsjqlForm() {
  if (sjqlForm == this) sjqlForm = nullptr;
}

void TsjqlForm::OpenCleanup() { ShowModal(this); }

void TsjqlForm::BitBtn1Click() {
  // An empty text means no objection; otherwise the text itself is the message shown.
  if (const QString busy = OtherDesksRefusal(*tessaryDMForm->mainADOC); !busy.isEmpty())
    return void(ShowMessage(kPromptCaption, busy, MsgIcon::Warning));
  {
    ProgressShown progress(QStringLiteral("清理数据"), QStringLiteral("正在清理，请稍候......"));
    // A checked copy first: nothing is deleted without it.
    QString saved, why;
    if (!maintenance::SaveBeforeCleanup(*tessaryDMForm, os::Now(), &saved,
                                        &why)) {
      // Closed now so that the progress window does not stay up beside the message; the guard's
      // own Finish at the return then finds it closed.
      ysgcForm->Finish();
      ShowMessage(kPromptCaption,
                  QStringLiteral("清理前的安全备份没有做成，没有清除任何数据。\n原因：%1").arg(why),
                  MsgIcon::Warning);
      return;
    }
    TtessaryDMForm* dm = tessaryDMForm;
    dm->Write({dm->ADODS_qzdj, dm->ADODS_qzry, dm->ADODS_qzdjdjs, dm->ADODS_dwdj, dm->ADODS_dwdjds,
               dm->ADODS_ygdjyx1, dm->ADODS_ygdjyx, dm->ADODS_zjlb},
              [&] {
                QStringList counts;
                for (const QString& sql : DeleteSql) {
                  // The same query object serves each delete, so it is closed before it gets new
                  // text.
                  dm->ADOQ_change->close();
                  dm->ADOQ_change->setSQL(sql);
                  // The row count goes into the log, for example "求职登记 120 条".
                  const int n = dm->ADOQ_change->execSQL();
                  counts.append(QStringLiteral("%1 %2 条").arg(DeletedTable(sql)).arg(n));
                }
                // Noted within the same Write call and after the last delete, so an exception from
                // a delete leaves no entry claiming success.
                oplog::Note({oplog::kCleanup, QString(), QString(),
                             QStringLiteral("清除%1；安全备份 %2")
                                 .arg(counts.join(QStringLiteral("、")),
                                      QDir::toNativeSeparators(saved))});
              });
  }
  // The block above has ended, and with it the progress window, before this message appears.
  ShowMessage(kPromptCaption, QStringLiteral("数据清理完毕！"), MsgIcon::Warning);
  close();
}
