/*
 * Keeps an operation log as a chain: each line's checksum also covers the checksum of the line
 * before it, and Verify recomputes the chain to find the first line that does not fit. The Note
 * functions describe a change and queue it in the list behind Pending; Flush writes the queue
 * through Append, and Discard empties it. Record skips the queue and writes one line at once.
 * Append and Verify must agree on the fields, their order and their bytes, or lines nobody touched
 * would fail the check.
 */
#include "store/oplog.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <QMap>
#include <QSysInfo>
#include <memory>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/db/rowstream.h"
#include "platform/os/clock.h"
#include "store/session.h"

namespace oplog {

namespace {

// One list for the whole process with no lock around it, so the queue has to be used from one
// thread.
std::vector<Entry>& Pending() {
  static std::vector<Entry> pending;
  return pending;
}

const QString kPasswordColumn = QStringLiteral("操作密码");
// The server's advisory lock that orders the desks' appends to the chain.
constexpr qint64 kChainLock = 7239001;

// The first record's fields but the key and the password.
Fields FieldsOf(const db::Query& q, const QString& keyColumn) {
  // Reads row 0 without asking whether there is one, so callers check recordCount first. With the
  // password left out here, a record whose password alone changed shows no change.
  Fields fields;
  for (int i = 0; i < q.fieldCount(); ++i) {
    const QString name = q.fieldName(i);
    if (name.compare(keyColumn, Qt::CaseInsensitive) == 0 ||
        name.compare(kPasswordColumn, Qt::CaseInsensitive) == 0)
      continue;
    fields.append({name, q.value(0, i).displayText()});
  }
  return fields;
}

}  // namespace

const QStringList& Actions() {
  static const QStringList actions = {
      kRegister, kModify,  kDelete, kStatus,  kReferral, kResult, kFee,
      kRefund,   kAdd,     kPassword, kImport, kBackup,  kRestore, kCompact,
      kCleanup,  kLogin,   kLogout, kShiftChange};
  return actions;
}

void Note(const Entry& entry) { Pending().push_back(entry); }

void AddToNoted(const QString& text) {
  // With nothing queued, the text is dropped.
  if (Pending().empty()) return;
  QString& content = Pending().back().content;
  content += (content.isEmpty() ? QString() : QStringLiteral("；")) + text;
}

void Flush(db::Connection& c) {
  std::vector<Entry> lines;
  // The queue is emptied before the first write. If Append throws, the lines not yet written are
  // gone too, and a later Flush cannot write a line twice.
  lines.swap(Pending());
  for (const Entry& e : lines) Append(c, e);
}

void Discard() { Pending().clear(); }

QString LineCheck(const QString& previous, const QStringList& fields) {
  QByteArray data = previous.toUtf8();
  // A separator follows the previous checksum and every field, so "ab","c" and "a","bc" give
  // different digests.
  data.append('\x1f');
  for (const QString& f : fields) {
    data.append(f.toUtf8());
    data.append('\x1f');
  }
  unsigned char digest[SHA256_DIGEST_LENGTH];
  EVP_Digest(data.constData(), size_t(data.size()), digest, nullptr, EVP_sha256(), nullptr);
  // The 32 digest bytes become 64 lower-case hex digits, the form Verify compares with.
  // fromRawData does not copy, but toHex does, before `digest` goes out of scope.
  return QString::fromLatin1(
      QByteArray::fromRawData(reinterpret_cast<const char*>(digest), sizeof digest).toHex());
}

void Append(db::Connection& c, const Entry& entry) {
  db::Transaction t(c);
  // Desks on the server append one after the other: the lock is held until this
  // transaction ends, so the line read next is the last committed one.
  if (c.isServer()) c.exec(QStringLiteral("select pg_advisory_xact_lock(%1)").arg(kChainLock));
  // The ID is given, not drawn from a sequence, so the chain has no gaps and two desks
  // writing at once cannot both take the same predecessor. Read as a stream: one round trip
  // to the server.
  std::int64_t id = 1;
  // In an empty log no row arrives, so the first line gets ID 1 and follows an empty checksum.
  // After a last ID of 41 the new line gets 42.
  QString previous;
  db::ForEachRow(c, QStringLiteral("select [ID],[校验] from [操作日志] order by [ID] desc limit 1"),
                 [&](const db::RowView& row) {
                   id = QByteArray(row.cell(0).data(), row.cell(0).size()).toLongLong() + 1;
                   previous = QString::fromUtf8(row.cell(1));
                 });
  db::Query q(&c);

  // Formatted once, so the text that is hashed is also the text that is stored.
  const QString time = os::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  const QString host = QSysInfo::machineHostName();
  // The order here is that of the first eight columns in Verify's select; a change in one place
  // has to be made in the other.
  const QStringList fields = {QString::number(id), time,          operatorName, host,
                              entry.action,        entry.object,  entry.key,    entry.content};
  q.setSQL(QStringLiteral(
      "insert into [操作日志] ([ID],[时间],[操作员],[工作站],[动作],[对象],[编号],[内容],[校验]) "
      "values (:id,:sj,:czy,:gzz,:dz,:dx,:bh,:nr,:jy)"));
  q.setParam(QStringLiteral("id"), id);
  q.setParam(QStringLiteral("sj"), time);
  q.setParam(QStringLiteral("czy"), operatorName);
  q.setParam(QStringLiteral("gzz"), host);
  q.setParam(QStringLiteral("dz"), entry.action);
  q.setParam(QStringLiteral("dx"), entry.object);
  q.setParam(QStringLiteral("bh"), entry.key);
  q.setParam(QStringLiteral("nr"), entry.content);
  q.setParam(QStringLiteral("jy"), LineCheck(previous, fields));
  q.execSQL();
  t.commit();
}

void Record(db::Connection& c, const Entry& entry) {
  // A closed connection is no error here; the line is just not written.
  if (!c.isOpen()) return;
  try {
    Append(c, entry);
  } catch (const db::DbError&) {
    // The action itself has happened; the log does not undo it.
  }
}

Fields ReadRecord(db::Connection& c, const QString& table, const QString& keyColumn,
                  const db::Value& key) {
  db::Query q(&c);
  // The table and column names go into the SQL as they are, so they must be the program's own;
  // only the key is a parameter.
  q.setSQL(QStringLiteral("select * from [%1] where [%2]=:key").arg(table, keyColumn));
  q.setParam(QStringLiteral("key"), key);
  q.open();
  // A key that matches no row gives an empty list, not an error.
  const Fields fields = q.recordCount() > 0 ? FieldsOf(q, keyColumn) : Fields();
  q.close();
  return fields;
}

QString Shown(const db::Value& v) { return v.displayText(); }

QString Describe(const Fields& fields) {
  QStringList parts;
  // Empty fields are left out, so 工资 3000, 保险 empty and 学历 本科 give "工资：3000；学历：本科".
  for (const auto& [name, text] : fields)
    if (!text.isEmpty()) parts.append(name + QStringLiteral("：") + text);
  return parts.join(QStringLiteral("；"));
}

QString Changes(const Fields& before, const Fields& after) {
  QStringList parts;
  for (const auto& [name, text] : after) {
    // A field that `before` lacks counts as empty, and one that `after` lacks is not mentioned.
    // With 工资 3000 before and 3500 after, the part reads "工资 3000 → 3500".
    QString old;
    for (const auto& [n, t] : before)
      if (n == name) old = t;
    if (old != text) parts.append(name + QLatin1Char(' ') + old + QStringLiteral(" → ") + text);
  }
  return parts.join(QStringLiteral("；"));
}

void NoteInserted(db::Connection& c, const QString& action, const QString& table,
                  const QString& keyColumn) {
  db::Query q(&c);
  // The new row is taken to be the one with the greatest key, so this has to run right after the
  // insert, before another row can be added.
  q.setSQL(QStringLiteral("select * from [%2] where [%1]=(select max([%1]) from [%2])")
               .arg(keyColumn, table));
  q.open();
  Fields fields;
  QString key;
  if (q.recordCount() > 0) {
    key = q.field(keyColumn).toString();
    fields = FieldsOf(q, keyColumn);
  }
  q.close();
  Note({action, table, key, Describe(fields)});
}

void NoteChanged(db::Connection& c, const QString& action, const QString& table,
                 const QString& keyColumn, const db::Value& key, const Fields& before) {
  // Reads the row again as it is now, so this belongs after the write, with `before` read ahead of
  // it.
  QString changes = Changes(before, ReadRecord(c, table, keyColumn, key));
  if (changes.isEmpty()) changes = QStringLiteral("（无改动）");
  Note({action, table, key.toString(), changes});
}

void NoteDeleting(db::Connection& c, const QString& action, const QString& table,
                  const QString& keyColumn, const db::Value& key) {
  // Has to run before the delete; afterwards the row could not be read and the line would have no
  // content.
  Note({action, table, key.toString(), Describe(ReadRecord(c, table, keyColumn, key))});
}

void NoteSave(db::Connection& c, bool isNew, const QString& table, const QString& keyColumn,
              const db::Value& key, const std::function<void()>& write,
              const QString& newAction) {
  // Read ahead of write(), which replaces the old values. If write() throws, nothing is queued.
  const Fields before = isNew ? Fields() : ReadRecord(c, table, keyColumn, key);
  write();
  if (isNew)
    NoteInserted(c, newAction, table, keyColumn);
  else
    NoteChanged(c, kModify, table, keyColumn, key, before);
}

Names ReadNames(db::Connection& c, const QString& table) {
  db::Query q(&c);
  q.setSQL(QStringLiteral("select [编号],[名称] from [%1] order by [编号]").arg(table));
  q.open();
  Names names;
  for (int i = 0; i < q.recordCount(); ++i)
    names.append({q.value(i, 0).toInt(), q.value(i, 1).toString()});
  q.close();
  return names;
}

// With 1 A, 2 B, 4 E before and 1 A, 2 D, 3 C now, the parts are "B → D", "新增 C" and "删除 E".
// Entries are matched by number, so a new name under an old number is a renaming.
void NoteNamesChanged(db::Connection& c, const QString& table, const Names& before) {
  const Names after = ReadNames(c, table);
  QMap<std::int64_t, QString> old;
  for (const auto& [no, name] : before) old.insert(no, name);
  QStringList parts;
  for (const auto& [no, name] : after) {
    const auto it = old.constFind(no);
    if (it == old.constEnd())
      parts.append(QStringLiteral("新增 ") + name);
    else if (*it != name)
      parts.append(*it + QStringLiteral(" → ") + name);
    // Comes after the last use of `it`, which it invalidates. What is left in `old` after the loop
    // are the entries that no longer exist.
    old.remove(no);
  }
  for (const QString& name : std::as_const(old)) parts.append(QStringLiteral("删除 ") + name);
  // Unlike NoteChanged, this queues nothing when there was no change.
  if (!parts.isEmpty()) Note({kModify, table, QString(), parts.join(QStringLiteral("；"))});
}

Verdict Verify(db::Connection& c) {
  // Streamed in ID order, each field hashed from the engine's own UTF-8 text: the same
  // bytes LineCheck hashes, with no decoding on the way, on either engine.
  Verdict v;
  // One context serves all lines, since EVP_DigestInit_ex starts it afresh for each row; both
  // handles are freed when the function returns.
  const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> hash(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // Fetched once: looking the digest up for every line costs more than hashing the line.
  const std::unique_ptr<EVP_MD, void (*)(EVP_MD*)> sha256(EVP_MD_fetch(nullptr, "SHA256", nullptr),
                                                          EVP_MD_free);
  QByteArray previous;
  const unsigned char separator = 0x1f;
  unsigned char digest[SHA256_DIGEST_LENGTH];
  char hex[2 * SHA256_DIGEST_LENGTH];
  static const char kHex[] = "0123456789abcdef";
  db::ForEachRow(
      c,
      QStringLiteral("select [ID],[时间],[操作员],[工作站],[动作],[对象],[编号],[内容],[校验] "
                     "from [操作日志] order by [ID]"),
      [&](const db::RowView& row) {
        // Counts rows from 1, so `place` is a position and not an ID: with IDs 1, 2, 4 a mismatch
        // in the last row is place 3.
        ++v.lines;
        EVP_DigestInit_ex(hash.get(), sha256.get(), nullptr);
        EVP_DigestUpdate(hash.get(), previous.constData(), size_t(previous.size()));
        EVP_DigestUpdate(hash.get(), &separator, 1);
        // Cells 0 to 7 are the fields LineCheck was given; cell 8 is the stored checksum and stays
        // out of the hash.
        for (int i = 0; i < 8; ++i) {
          const QByteArrayView cell = row.cell(i);
          EVP_DigestUpdate(hash.get(), cell.data(), size_t(cell.size()));
          EVP_DigestUpdate(hash.get(), &separator, 1);
        }
        EVP_DigestFinal_ex(hash.get(), digest, nullptr);
        for (int i = 0; i < SHA256_DIGEST_LENGTH; ++i) {
          // The high half of the byte comes first: 0xa7 gives "a", then "7".
          hex[2 * i] = kHex[digest[i] >> 4];
          hex[2 * i + 1] = kHex[digest[i] & 15];
        }
        const QByteArrayView stored = row.cell(8);
        // Only the first mismatch is recorded; later rows are still counted.
        if (v.intact && QByteArrayView(hex, sizeof hex) != stored) {
          v.intact = false;
          v.place = v.lines;
          v.time = QString::fromUtf8(row.cell(1));
        }
        // The stored checksum is carried on, not the computed one, because Append built the next
        // line on the stored one.
        previous = stored.toByteArray();
      });
  return v;
}

QString VerdictText(const Verdict& v) {
  if (v.intact) return QStringLiteral("操作日志完整，共 %1 条。").arg(v.lines);
  return QStringLiteral("第 %1 条（%2）起的日志与校验不符，可能被改动过。").arg(v.place).arg(v.time);
}

}  // namespace oplog
