/*
 * Keeps a label's text in step with a data set. A StatusSource, a child of the label, rebuilds the
 * line whenever the data set signals a change, and the functions that take only the label find it
 * again by its object name.
 */
#include "platform/widgets/liststatus.h"

#include <QLabel>
#include <QPointer>

#include "platform/db/dataset.h"

namespace {

// What a status line knows, kept on the label itself.
class StatusSource : public QObject {
 public:
  StatusSource(QLabel* label, db::DataSet* ds, std::function<QStringList()> describe)
      : QObject(label), label_(label), ds_(ds), describe_(std::move(describe)) {}

  void refresh() {
    // The QPointer turns null if the data set is destroyed first, and the count then falls back to
    // 0.
    const int records = ds_ && ds_->active() ? ds_->recordCount() : 0;
    QStringList parts = describe_ ? describe_() : QStringList();
    // An empty note is harmless here, as ListStatusText skips blank parts.
    parts << note;
    label_->setText(ListStatusText(records, parts));
  }

  QString note;

 private:
  QLabel* label_;
  QPointer<db::DataSet> ds_;
  std::function<QStringList()> describe_;
};

}  // namespace

// Parts are trimmed: 3 records with the parts "焊工 " and " " give 共 3 条记录 · 焊工.
QString ListStatusText(int records, const QStringList& parts) {
  QString text = QStringLiteral("共 %1 条记录").arg(records);
  for (const QString& part : parts)
    if (!part.trimmed().isEmpty()) text += QStringLiteral(" · ") + part.trimmed();
  return text;
}

QLabel* MakeListStatus(QWidget* parent, db::DataSet* ds, std::function<QStringList()> describe) {
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("ListStatus"));
  label->setTextFormat(Qt::PlainText);
  label->setContentsMargins(4, 1, 4, 1);
  auto* source = new StatusSource(label, ds, std::move(describe));
  source->setObjectName(QStringLiteral("ListStatusSource"));
  if (ds) {
    // Using source as the context ends both connections when the label is deleted.
    QObject::connect(ds, &db::DataSet::dataChanged, source, [source] { source->refresh(); });
    QObject::connect(ds, &db::DataSet::rowChanged, source, [source](int) { source->refresh(); });
  }
  source->refresh();
  return label;
}

namespace {

StatusSource* SourceOf(QLabel* status) {
  if (!status) return nullptr;
  // The cast is unchecked and relies on the name alone, so no other direct child of the label may
  // be called ListStatusSource.
  return static_cast<StatusSource*>(
      status->findChild<QObject*>(QStringLiteral("ListStatusSource"), Qt::FindDirectChildrenOnly));
}

}  // namespace

void RefreshListStatus(QLabel* status) {
  if (StatusSource* source = SourceOf(status)) source->refresh();
}

void SetListStatusNote(QLabel* status, const QString& note) {
  if (StatusSource* source = SourceOf(status)) {
    source->note = note;
    source->refresh();
  }
}
