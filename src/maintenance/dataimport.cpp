#include "maintenance/dataimport.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/os/clock.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/choosers.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "platform/widgets/stringgrid.h"
#include "store/oplog.h"
#include "store/registration.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

TimportForm* importForm = nullptr;

using importcheck::Kind;
using importcheck::Target;

namespace {

const QString kNotImported = QStringLiteral("（不导入）");
// Rows read per step of the background reading.
constexpr int kStepRows = 5000;

}  // namespace

// The preview: line, verdict, then the mapped columns of the file in file order.
class ImportPreviewModel : public QAbstractTableModel {
 public:
  explicit ImportPreviewModel(TimportForm* form) : QAbstractTableModel(form), form_(form) {}

  void Rebuild() {
    beginResetModel();
    columns_.clear();
    for (size_t c = 0; c < form_->mapping_.size(); ++c)
      if (form_->mapping_[c] >= 0) columns_.push_back(int(c));
    shown_ = int(form_->rows_.size());
    endResetModel();
  }
  void Grow() {
    const int now = int(form_->rows_.size());
    if (now <= shown_) return;
    beginInsertRows(QModelIndex(), shown_, now - 1);
    shown_ = now;
    endInsertRows();
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : shown_;
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(columns_.size()) + 2;
  }
  QString Text(int row, int column) const {
    if (row < 0 || row >= shown_) return QString();
    if (column == 0) return QString::number(form_->rows_[size_t(row)].line);
    if (column == 1) return form_->verdicts_[size_t(row)];
    const int c = column - 2;
    if (c < 0 || c >= int(columns_.size())) return QString();
    const QStringList& cells = form_->rows_[size_t(row)].cells;
    const int fileColumn = columns_[size_t(c)];
    return fileColumn < cells.size() ? cells[fileColumn].trimmed() : QString();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return Text(index.row(), index.column());
    if (role == Qt::ForegroundRole && index.column() == 1)
      return form_->verdicts_[size_t(index.row())] == importcheck::kImportable
                 ? QColor(0, 128, 0)
                 : QColor(Qt::red);
    return {};
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == 0) return QStringLiteral("行号");
    if (section == 1) return QStringLiteral("结果");
    const int c = section - 2;
    if (c < 0 || c >= int(columns_.size())) return {};
    return importcheck::Targets(form_->kind)[size_t(form_->mapping_[size_t(columns_[size_t(c)])])]
        .column;
  }

 private:
  TimportForm* form_;
  std::vector<int> columns_;
  int shown_ = 0;
};

TimportForm::TimportForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("importForm"));
  setWindowTitle(QStringLiteral("导入数据"));
  MakeSizeableWindow(this);

  Edit1 = MakeNamed<QLineEdit>(this, "Edit1");
  Edit1->setReadOnly(true);
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("选择文件…"), ButtonRole::Plain);
  StringGrid1 = MakeNamed<StringGrid>(this, "StringGrid1");
  StringGrid1->setColCount(2);
  StringGrid1->horizontalHeader()->show();
  StringGrid1->setHorizontalHeaderLabels({QStringLiteral("文件中的标题"), QStringLiteral("导入到")});
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  StringGrid1->setDefaultRowHeight(26);
  StringGrid1->setMinimumWidth(300);

  model_ = new ImportPreviewModel(this);
  StringGrid2 = MakeNamed<QTableView>(this, "StringGrid2");
  StringGrid2->setModel(model_);
  StringGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid2->setWordWrap(false);
  StringGrid2->verticalHeader()->hide();
  StringGrid2->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid2->verticalHeader()->setDefaultSectionSize(22);
  StringGrid2->horizontalHeader()->setDefaultSectionSize(100);

  Label1 = MakeNamed<QLabel>(this, "Label1");
  Label2 = MakeNamed<QLabel>(this, "Label2", QStringLiteral("正在读取其余的行……"));
  Label2->hide();
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("导入"));
  BitBtn3 = MakeButton(this, "BitBtn3", QStringLiteral("关闭"));

  KindLabel = MakeNamed<QLabel>(this, "KindLabel");
  KindLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(KindLabel);
  fileRow->addSpacing(12);
  fileRow->addWidget(new QLabel(QStringLiteral("文件："), this));
  fileRow->addWidget(Edit1, 1);
  fileRow->addWidget(BitBtn1);

  auto* mapping = new QVBoxLayout;
  mapping->addWidget(new QLabel(QStringLiteral("列的对应："), this));
  mapping->addWidget(StringGrid1, 1);
  auto* preview = new QVBoxLayout;
  preview->addWidget(new QLabel(QStringLiteral("预览："), this));
  preview->addWidget(StringGrid2, 1);
  auto* middle = new QHBoxLayout;
  middle->addLayout(mapping);
  middle->addLayout(preview, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Label1);
  bottom->addSpacing(12);
  bottom->addWidget(Label2);
  bottom->addStretch(1);
  bottom->addWidget(BitBtn2);
  bottom->addWidget(BitBtn3);

  auto* top = new QVBoxLayout(this);
  top->addLayout(fileRow);
  top->addLayout(middle, 1);
  top->addLayout(bottom);

  Connect(BitBtn1, this, &TimportForm::BitBtn1Click);
  Connect(BitBtn2, this, &TimportForm::BitBtn2Click);
  Connect(BitBtn3, this, &TimportForm::BitBtn3Click);
  ConnectClose(this, this, &TimportForm::FormClose);
  IgnoreEscape(this);
  Clear();
  resize(1200, 660);
}

TimportForm::~TimportForm() {
  if (importForm == this) importForm = nullptr;
}

bool TimportForm::OpenImport(Kind k) {
  kind = k;
  Clear();
  KindLabel->setText(k == Kind::Seekers ? QStringLiteral("导入到：求职人员")
                                        : QStringLiteral("导入到：用工单位"));
  setResult(QDialog::Rejected);
  ShowModal(this);
  return result() == QDialog::Accepted;
}

void TimportForm::Clear() {
  ++generation_;
  reader_.reset();
  titles_.clear();
  rows_.clear();
  verdicts_.clear();
  mapping_.clear();
  known_ = {};
  checker_.reset();
  importable_ = 0;
  Edit1->clear();
  StringGrid1->setRowCount(0);
  model_->Rebuild();
  Label2->hide();
  ShowCounts();
}

void TimportForm::BitBtn1Click() {
  Choice choice;
  choice.caption = QStringLiteral("选择导入文件");
  choice.directory = DocumentsFolder();
  choice.filter = QStringLiteral("Excel 或 CSV 文件 (*.xlsx *.csv)");
  const QString file = ChooseOpenFile(choice);
  if (file.isEmpty()) return;
  LoadFile(file);
}

void TimportForm::Fail(QString reason) {
  Clear();
  ShowMessage(kPromptCaption, QStringLiteral("无法读取文件：%1").arg(reason), MsgIcon::Warning);
}

void TimportForm::LoadFile(const QString& file) {
  Clear();
  QString reason;
  std::unique_ptr<importfile::Reader> reader = importfile::Open(file, &reason);
  if (!reader) return Fail(reason);
  importfile::Record title;
  if (!reader->Next(title))
    return Fail(reader->error().isEmpty() ? QStringLiteral("文件中没有数据") : reader->error());
  reader_ = std::move(reader);
  titles_ = title.cells;
  for (QString& t : titles_) t = t.trimmed();
  mapping_.assign(size_t(titles_.size()), -1);
  std::vector<bool> taken(importcheck::Targets(kind).size(), false);
  for (int c = 0; c < titles_.size(); ++c) {
    const int target = importcheck::MatchTitle(kind, titles_[c]);
    if (target >= 0 && !taken[size_t(target)]) {
      mapping_[size_t(c)] = target;
      taken[size_t(target)] = true;
    }
  }
  known_ = importcheck::ReadKnown(*tessaryDMForm->mainADOC, kind);
  checker_ = std::make_unique<importcheck::Checker>(kind, &known_);
  Edit1->setText(file);
  FillMapping();
  model_->Rebuild();
  if (!ReadRows(kFirstScreen)) return;
  FitColumns();
  if (reader_) ReadLater();
}

bool TimportForm::ReadRows(int count) {
  importfile::Record r;
  const size_t first = rows_.size();
  bool more = true;
  for (int i = 0; i < count; ++i) {
    if (!reader_->Next(r)) {
      more = false;
      break;
    }
    rows_.push_back(std::move(r));
  }
  if (!more && !reader_->error().isEmpty()) {
    Fail(reader_->error());
    return false;
  }
  if (!more) reader_.reset();
  CheckFrom(first);
  model_->Grow();
  Label2->setVisible(reader_ != nullptr);
  ShowCounts();
  return true;
}

void TimportForm::ReadLater() {
  const int generation = generation_;
  QTimer::singleShot(0, this, [this, generation] {
    if (generation != generation_ || !reader_) return;
    RunGuarded([&] {
      if (ReadRows(kStepRows) && reader_) ReadLater();
    });
  });
}

void TimportForm::FinishReading() {
  while (reader_)
    if (!ReadRows(kStepRows)) return;
}

void TimportForm::FillMapping() {
  const std::vector<Target>& targets = importcheck::Targets(kind);
  StringGrid1->setRowCount(int(titles_.size()));
  for (int c = 0; c < titles_.size(); ++c) {
    StringGrid1->setCell(0, c, titles_[c].isEmpty() ? QStringLiteral("（第 %1 列）").arg(c + 1)
                                                    : titles_[c]);
    auto* box = MakeNamed<QComboBox>(StringGrid1, QStringLiteral("MappingChoice%1").arg(c));
    box->addItem(kNotImported);
    for (const Target& t : targets) box->addItem(t.column);
    box->setCurrentIndex(mapping_[size_t(c)] + 1);
    StringGrid1->setCellWidget(c, 1, box);
    Connect(box, &QComboBox::currentIndexChanged, this, [this, c] { MappingChanged(c); });
  }
}

QComboBox* TimportForm::MappingChoice(int column) const {
  return qobject_cast<QComboBox*>(StringGrid1->cellWidget(column, 1));
}

void TimportForm::MappingChanged(int column) {
  QComboBox* box = MappingChoice(column);
  if (!box || column >= int(mapping_.size())) return;
  const int target = box->currentIndex() - 1;
  mapping_[size_t(column)] = target;
  // A field takes one column: the column that had it before gives it up.
  if (target >= 0)
    for (size_t c = 0; c < mapping_.size(); ++c)
      if (int(c) != column && mapping_[c] == target) {
        mapping_[c] = -1;
        if (QComboBox* other = MappingChoice(int(c))) {
          const QSignalBlocker block(other);
          other->setCurrentIndex(0);
        }
      }
  Recheck();
}

void TimportForm::Recheck() {
  if (!checker_) return;
  checker_->Reset();
  importable_ = 0;
  verdicts_.clear();
  CheckFrom(0);
  model_->Rebuild();
  FitColumns();
  ShowCounts();
}

void TimportForm::FitColumns() {
  // Only the rows on screen are measured, however long the file.
  StringGrid2->resizeColumnsToContents();
  for (int c = 0; c < model_->columnCount(); ++c)
    StringGrid2->setColumnWidth(c, qBound(48, StringGrid2->columnWidth(c) + 8, 300));
}

QStringList TimportForm::Values(const importfile::Record& r) const {
  QStringList v;
  const size_t n = importcheck::Targets(kind).size();
  for (size_t i = 0; i < n; ++i) v << QString();
  for (size_t c = 0; c < mapping_.size(); ++c)
    if (mapping_[c] >= 0 && int(c) < r.cells.size()) v[mapping_[c]] = r.cells[int(c)].trimmed();
  return v;
}

void TimportForm::CheckFrom(size_t first) {
  verdicts_.resize(first);
  for (size_t i = first; i < rows_.size(); ++i) {
    QString v = checker_->Verdict(Values(rows_[i]), rows_[i].line);
    if (v == importcheck::kImportable) ++importable_;
    verdicts_.push_back(std::move(v));
  }
}

QString TimportForm::PreviewText(int row, int column) const { return model_->Text(row, column); }

int TimportForm::PreviewRows() const { return model_->rowCount(); }

QString TimportForm::Verdict(int row) const {
  return row >= 0 && row < int(verdicts_.size()) ? verdicts_[size_t(row)] : QString();
}

void TimportForm::ShowCounts() {
  const int n = int(rows_.size());
  Label1->setText(QStringLiteral("共 %1 行：可导入 %2 行，有问题 %3 行")
                      .arg(n)
                      .arg(importable_)
                      .arg(n - importable_));
  BitBtn2->setEnabled(!reader_ && importable_ > 0);
}

int TimportForm::Import() {
  const std::vector<Target>& targets = importcheck::Targets(kind);
  const bool seekers = kind == Kind::Seekers;
  db::DataSet* list = seekers ? tessaryDMForm->ADODS_qzdj : tessaryDMForm->ADODS_dwdjds;
  const QString& sql =
      seekers ? registration::SeekerInsertSql() : registration::EmployerInsertSql();
  const QDate today = os::Today();
  int written = 0;
  tessaryDMForm->Write({list}, [&] {
    db::Query* q = tessaryDMForm->ADOQ_change;
    q->close();
    q->setSQL(QStringLiteral("select max([编号]) from [%1]")
                  .arg(seekers ? schema::kSeekers : schema::kEmployers));
    q->open();
    const std::int64_t before = q->recordCount() > 0 ? q->value(0, 0).toInt() : 0;
    q->close();
    q->setSQL(sql);  // every row sets every parameter of the file's fields
    if (seekers) {
      // Money moves only through fee records: an imported seeker has paid nothing.
      q->setParam(QStringLiteral("zt"), schema::kWaiting);
      q->setParam(QStringLiteral("jf"), 0);
      q->setParam(QStringLiteral("zp"), QString());
    }
    size_t i = 0;
    written = q->execSQLEach([&] {
      while (i < rows_.size() && verdicts_[i] != importcheck::kImportable) ++i;
      if (i == rows_.size()) return false;
      const QStringList v = Values(rows_[i++]);
      for (size_t t = 0; t < targets.size(); ++t) {
        const QString& text = v[int(t)];
        switch (targets[t].type) {
          case importcheck::Type::Text:
            q->setParam(targets[t].param, text);
            break;
          case importcheck::Type::Number:
            q->setParam(targets[t].param, text.isEmpty() ? 0.0 : text.toDouble());
            break;
          case importcheck::Type::Date:
            if (text.isEmpty())
              q->setParam(targets[t].param, targets[t].column == u"登记时间"
                                                ? db::Value(today)
                                                : db::Value::null());
            else
              q->setParam(targets[t].param, importcheck::ParseCellDate(text));
            break;
        }
      }
      return true;
    });
    // One line for the whole import: the new records' numbers and the file.
    const QString& table = seekers ? schema::kSeekers : schema::kEmployers;
    q->close();
    q->setSQL(QStringLiteral("select min([编号]),max([编号]) from [%1] where [编号]>:bh").arg(table));
    q->setParam(QStringLiteral("bh"), before);
    q->open();
    const QString range = q->recordCount() > 0
                              ? QStringLiteral("%1–%2").arg(q->value(0, 0).toString(),
                                                            q->value(0, 1).toString())
                              : QString();
    q->close();
    oplog::Note({oplog::kImport, table, range,
                 QStringLiteral("导入 %1 条（编号 %2），文件 %3").arg(written).arg(range, Edit1->text())});
  });
  return written;
}

void TimportForm::BitBtn2Click() {
  if (reader_ || importable_ == 0) return;
  int written = 0;
  try {
    written = Import();
  } catch (const db::DbError& e) {
    ShowMessage(kPromptCaption,
                QStringLiteral("导入失败，没有导入任何记录：%1").arg(e.message()), MsgIcon::Error);
    return;
  }
  ShowMessage(kPromptCaption,
              QStringLiteral("已导入 %1 条记录，跳过 %2 条。")
                  .arg(written)
                  .arg(int(rows_.size()) - written),
              MsgIcon::Information);
  Clear();
  done(QDialog::Accepted);
}

void TimportForm::BitBtn3Click() { done(QDialog::Rejected); }

void TimportForm::FormClose() { Clear(); }
