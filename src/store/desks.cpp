#include "store/desks.h"

#include <QUrl>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"

namespace {

// The program's own sessions on this database, with whether each is this connection.
QList<std::pair<QString, bool>> Sessions(db::Connection& c) {
  QList<std::pair<QString, bool>> out;
  if (!c.isServer()) return out;
  db::Query q(&c);
  q.setSQL(QStringLiteral("select application_name, pid = pg_backend_pid() from pg_stat_activity "
                          "where datname = current_database() and backend_type = 'client backend'"));
  q.open();
  for (int r = 0; r < q.recordCount(); ++r) {
    const QString desk = DeskOfApplicationName(q.value(r, 0).toString());
    if (!desk.isEmpty()) out.append({desk, q.value(r, 1).toBool()});
  }
  return out;
}

}  // namespace

QString DeskOfApplicationName(const QString& applicationName) {
  static const QString prefix = QStringLiteral("quovant ");
  if (!applicationName.startsWith(prefix)) return QString();
  const QString rest = applicationName.mid(prefix.size());
  // The operator's name is percent-encoded, so the last '@' is the one before the host.
  const int at = rest.lastIndexOf(u'@');
  if (at < 0 || at == rest.size() - 1) return QString();
  // A program still at its login window has no operator yet.
  const QString who = at == 0 ? QStringLiteral("未登录") : QUrl::fromPercentEncoding(rest.left(at).toLatin1());
  return who + rest.mid(at);
}

QStringList OtherDesks(db::Connection& c) {
  QStringList out;
  for (const auto& [desk, self] : Sessions(c))
    if (!self) out << desk;
  out.sort();
  return out;
}

int ConnectedDesks(db::Connection& c) { return int(Sessions(c).size()); }

QString OtherDesksText(const QStringList& desks) {
  return QStringLiteral("还有 %1 个工作站正在使用数据库（%2），请先让它们退出。")
      .arg(desks.size())
      .arg(desks.join(QStringLiteral("、")));
}

QString OtherDesksRefusal(db::Connection& c) {
  const QStringList others = OtherDesks(c);
  return others.isEmpty() ? QString() : OtherDesksText(others);
}
