#include "store/status.h"

#include "platform/db/dataset.h"
#include "store/tessaryDM.h"

void WriteCurrentStatus(db::DataSet* list, const QString& status) {
  tessaryDMForm->Write({}, [list, &status] {
    list->edit();
    try {
      list->setField(QStringLiteral("状态"), status);
      list->post();
    } catch (...) {
      list->cancel();
      throw;
    }
  });
}
