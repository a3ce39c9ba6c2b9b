#pragma once
// The operation log 操作日志: one line per action, each line's 校验 the SHA-256 of the
// previous line's 校验 and its own fields, so a line changed, deleted or inserted later
// breaks the chain from that line on. Lines are written in the transaction of the action.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/db/value.h"

namespace db {
class Connection;
}

namespace oplog {

inline const QString kTable = QStringLiteral("操作日志");

// The actions, as the 动作 column holds them.
inline const QString kRegister = QStringLiteral("登记");
inline const QString kModify = QStringLiteral("修改");
inline const QString kDelete = QStringLiteral("删除");
inline const QString kStatus = QStringLiteral("状态变更");
inline const QString kReferral = QStringLiteral("介绍");
inline const QString kResult = QStringLiteral("介绍结果");
inline const QString kFee = QStringLiteral("收费");
inline const QString kRefund = QStringLiteral("退费");
inline const QString kAdd = QStringLiteral("新增");
inline const QString kPassword = QStringLiteral("修改密码");
inline const QString kImport = QStringLiteral("导入");
inline const QString kBackup = QStringLiteral("备份");
inline const QString kRestore = QStringLiteral("恢复");
inline const QString kCompact = QStringLiteral("压缩");
inline const QString kCleanup = QStringLiteral("清理");
inline const QString kLogin = QStringLiteral("登录");
inline const QString kLogout = QStringLiteral("退出");
inline const QString kShiftChange = QStringLiteral("交接班");
// Every action, in the order the log window offers them.
const QStringList& Actions();

struct Entry {
  QString action;
  QString object;   // the table, or empty
  QString key;      // the record's key, or empty
  QString content;  // what changed, in words
};

// Queues a line for the transaction of the write guard that runs now: the guard writes the
// queued lines just before it commits and drops them when the write fails.
void Note(const Entry& entry);
// Adds "；{text}" to the content of the line queued last.
void AddToNoted(const QString& text);
// Writes the queued lines on `c`, inside its open transaction. Throws db::DbError.
void Flush(db::Connection& c);
// Drops the queued lines.
void Discard();

// Writes one line now: inside the caller's transaction when one is open, else in one of
// its own. The operator is the logged-in one. Throws db::DbError.
void Append(db::Connection& c, const Entry& entry);
// As Append, for actions that have nothing else to write (login, backup): a database
// without the log (an older version) or a failing write does not stop the action.
void Record(db::Connection& c, const Entry& entry);

// A record's fields as shown in the log: column and text, in column order. Passwords are
// left out. Empty when there is no such record.
using Fields = QList<QPair<QString, QString>>;
Fields ReadRecord(db::Connection& c, const QString& table, const QString& keyColumn,
                  const db::Value& key);
// "姓名：张三；性别：男；..." (empty fields left out)
QString Describe(const Fields& fields);
// "交费 100.00 → 130.00；备注  → 老客户" for the fields that differ; empty when none.
QString Changes(const Fields& before, const Fields& after);
// Notes for the write guard's transaction, reading the record through `c`:
// the newest record of `table` (highest key) with its fields, as just inserted;
void NoteInserted(db::Connection& c, const QString& action, const QString& table,
                  const QString& keyColumn);
// the record's fields that differ from `before` (read before the change);
void NoteChanged(db::Connection& c, const QString& action, const QString& table,
                 const QString& keyColumn, const db::Value& key, const Fields& before);
// the record about to be deleted, with its fields (call it before the delete).
void NoteDeleting(db::Connection& c, const QString& action, const QString& table,
                  const QString& keyColumn, const db::Value& key);

// Runs `write`, which inserts a record of `table` (isNew) or changes record `key`, and notes
// it as above: `newAction` with the new record's fields, or 修改 with the changes.
void NoteSave(db::Connection& c, bool isNew, const QString& table, const QString& keyColumn,
              const db::Value& key, const std::function<void()>& write,
              const QString& newAction = kRegister);

// A lookup list's entries by 编号, read before a change, and the line of its changes
// ("新增 甲；删除 乙；丙 → 丁", nothing when nothing changed).
using Names = QList<QPair<std::int64_t, QString>>;
Names ReadNames(db::Connection& c, const QString& table);
void NoteNamesChanged(db::Connection& c, const QString& table, const Names& before);

// A value as the log shows it: numbers of REAL columns to two places, dates yyyy-mm-dd.
QString Shown(const db::Value& v);

// 校验 of a line: lowercase hex SHA-256 of the previous line's 校验 and the line's fields
// (ID, 时间, 操作员, 工作站, 动作, 对象, 编号, 内容), each closed by a unit separator.
QString LineCheck(const QString& previous, const QStringList& fields);

struct Verdict {
  bool intact = true;
  qint64 lines = 0;     // lines read
  qint64 place = 0;     // first line that does not match, 1-based in ID order
  QString time;         // its 时间
};
// Checks the whole chain in ID order. Throws db::DbError.
Verdict Verify(db::Connection& c);
// "操作日志完整，共 {n} 条。" or "第 {n} 条（{时间}）起的日志与校验不符，可能被改动过。"
QString VerdictText(const Verdict& v);

}  // namespace oplog
