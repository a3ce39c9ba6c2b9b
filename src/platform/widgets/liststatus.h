#pragma once
// The one line under a list window's main grid that says what the list shows, e.g.
// "共 3 条记录 · 待介绍交费人员 · 求职内容：焊工".
//
// Use: right after creating the grid,
//   ListStatus = MakeListStatus(this, tessaryDMForm->ADODS_qzdj,
//                               [this] { return QStringList{category, search}; });
// and lay the label out under the grid. The line follows the data set by itself (open,
// close, requery, filter, delete, post); call RefreshListStatus when only something that
// `describe` reads has changed.
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QWidget;
namespace db {
class DataSet;
}

// A QLabel named "ListStatus", child of `parent`, showing ListStatusText(the data set's
// visible record count, describe()). `describe` names the filter in force: the category,
// the search text ("求职内容：焊工"), or "综合查询结果" after a query; empty parts are
// left out. A closed data set counts 0 records.
QLabel* MakeListStatus(QWidget* parent, db::DataSet* ds, std::function<QStringList()> describe);
// Rewrites the line now.
void RefreshListStatus(QLabel* status);
// A note kept at the end of the line (after the parts) until it is replaced; empty removes it.
void SetListStatusNote(QLabel* status, const QString& note);
// "共 {records} 条记录" followed by " · {part}" for every non-empty part.
QString ListStatusText(int records, const QStringList& parts);
