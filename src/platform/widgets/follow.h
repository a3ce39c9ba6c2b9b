#pragma once
// List windows that follow other desks. On the server, a commit that another session makes on
// a table a list window shows (another desk, an import, psql) reopens the window's lists as
// they were: filter and order, current record by its key, scroll position.
//
//   FollowOtherDesks(this, ListStatus, channels,
//                    {{dm->ADODS_qzdj, {DBGrid1}, QStringLiteral("编号")}}, &TqzryForm::ListRewritten);
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class DBGrid;
class QDialog;
class QLabel;
class QTime;
namespace db {
class DataSet;
}

struct FollowedList {
  db::DataSet* list;
  QList<DBGrid*> grids;  // the grids showing it: each keeps its scroll position
  QString key;           // the column naming a record (编号, ID); empty: the row number
};

// `window` follows the notices of `channels` while ShowModal runs for it: within a second of
// another session's commit, every open list of `lists` is read again in order, each put back
// on its record (by `key`; on the same row number when that record is gone) and its scroll
// position, and handed to `rewritten` to be laid out as after the write guard; `status` (the
// window's ListStatus line, may be null) then ends with OtherDeskText(the time). While the
// operator is in the middle of something (another window over this one, a record being edited
// in place or changes of a batch list not yet written, a transaction open) it waits until that
// has ended. Nothing in file mode. Notices of
// the program's own commits never arrive (the connection drops them): the write guard has
// already reopened what those touched.
void FollowOtherDesks(QDialog* window, QLabel* status, const QStringList& channels,
                      std::vector<FollowedList> lists, std::function<void(db::DataSet*)> rewritten);
template <class W>
void FollowOtherDesks(W* window, QLabel* status, const QStringList& channels,
                      std::vector<FollowedList> lists, void (W::*rewritten)(db::DataSet*)) {
  FollowOtherDesks(static_cast<QDialog*>(window), status, channels, std::move(lists),
                   [window, rewritten](db::DataSet* list) { (window->*rewritten)(list); });
}

// "其他工作站更新了数据（HH:mm:ss）"
QString OtherDeskText(const QTime& time);
