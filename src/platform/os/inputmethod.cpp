#include "platform/os/inputmethod.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>
#include <QXmlStreamReader>
#include <vector>

namespace os {

namespace {

struct Engine {
  QString name;      // what the framework's tool switches to
  QStringList labels;  // display names, the preferred one first
};

const QString kIbus = QStringLiteral("ibus");
const QString kFcitx5 = QStringLiteral("fcitx5");

QString IbusTool() { return QStandardPaths::findExecutable(QStringLiteral("ibus")); }
QString FcitxTool() { return QStandardPaths::findExecutable(QStringLiteral("fcitx5-remote")); }

QString DefaultEngine(const QString& framework) {
  return framework == kIbus ? QStringLiteral("xkb:us::eng") : QStringLiteral("keyboard-us");
}

// Output of a short listing command; empty when it cannot run.
QString RunForOutput(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args, QIODevice::ReadOnly);
  if (!p.waitForStarted(3000)) return {};
  if (!p.waitForFinished(5000)) {
    p.kill();
    p.waitForFinished(1000);
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

// `ibus read-cache` prints the registry as XML: <engine><name/><longname/>...</engine>.
std::vector<Engine> ParseIbusCache(const QString& xml) {
  std::vector<Engine> out;
  QXmlStreamReader r(xml);
  Engine cur;
  bool inEngine = false;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement()) {
      if (r.name() == u"engine") {
        inEngine = true;
        cur = Engine{};
      } else if (inEngine && r.name() == u"name") {
        cur.name = r.readElementText().trimmed();
      } else if (inEngine && r.name() == u"longname") {
        const QString l = r.readElementText().trimmed();
        if (!l.isEmpty()) cur.labels.prepend(l);
      }
    } else if (r.isEndElement() && r.name() == u"engine") {
      inEngine = false;
      if (!cur.name.isEmpty()) out.push_back(cur);
    }
  }
  return out;
}

// `ibus list-engine` prints "language: ..." headers and "  name - Long name" lines.
std::vector<Engine> ParseIbusList(const QString& text) {
  std::vector<Engine> out;
  for (const QString& raw : text.split(u'\n')) {
    if (!raw.startsWith(u' ')) continue;
    const QString line = raw.trimmed();
    const qsizetype dash = line.indexOf(QStringLiteral(" - "));
    Engine e;
    e.name = dash < 0 ? line : line.left(dash).trimmed();
    if (dash >= 0) e.labels << line.mid(dash + 3).trimmed();
    if (!e.name.isEmpty()) out.push_back(e);
  }
  return out;
}

// fcitx5 describes each input method in fcitx5/inputmethod/NAME.conf under the data dirs.
std::vector<Engine> ReadFcitxEngines() {
  std::vector<Engine> out;
  QStringList seen;
  const QStringList dirs = QStandardPaths::locateAll(
      QStandardPaths::GenericDataLocation, QStringLiteral("fcitx5/inputmethod"),
      QStandardPaths::LocateDirectory);
  for (const QString& dir : dirs) {
    const QFileInfoList files =
        QDir(dir).entryInfoList({QStringLiteral("*.conf")}, QDir::Files, QDir::Name);
    for (const QFileInfo& fi : files) {
      const QString name = fi.completeBaseName();
      if (seen.contains(name)) continue;  // the user's own file wins over the system's
      seen << name;
      QFile f(fi.filePath());
      if (!f.open(QIODevice::ReadOnly)) continue;
      QString plain, chinese;
      for (const QString& raw : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(QStringLiteral("Name[zh_CN]=")))
          chinese = line.mid(12).trimmed();
        else if (line.startsWith(QStringLiteral("Name=")))
          plain = line.mid(5).trimmed();
      }
      Engine e{name, {}};
      if (!chinese.isEmpty()) e.labels << chinese;
      if (!plain.isEmpty()) e.labels << plain;
      out.push_back(e);
    }
  }
  return out;
}

const std::vector<Engine>& Engines(const QString& framework) {
  static bool loaded = false;
  static std::vector<Engine> engines;
  if (!loaded) {
    loaded = true;
    if (framework == kIbus) {
      const QString tool = IbusTool();
      engines = ParseIbusCache(RunForOutput(tool, {QStringLiteral("read-cache")}));
      if (engines.empty())
        engines = ParseIbusList(RunForOutput(tool, {QStringLiteral("list-engine")}));
    } else if (framework == kFcitx5) {
      engines = ReadFcitxEngines();
    }
  }
  return engines;
}

// Runs the framework's switching tool, one run at a time and without waiting for it.
// Requests made while a run is due or under way collapse into the latest one, so that
// leaving one field and entering the next ends on the engine of the field entered, in
// whichever order the tool's runs would otherwise have reached the framework.
class Switcher {
 public:
  static Switcher& instance() {
    static Switcher s;
    return s;
  }

  void request(const QString& program, const QStringList& args) {
    if (program.isEmpty()) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
      QProcess::startDetached(program, args);
      return;
    }
    program_ = program;
    args_ = args;
    pending_ = true;
    if (!busy_ && !scheduled_) {
      scheduled_ = true;
      QTimer::singleShot(0, app, [this] {
        scheduled_ = false;
        runPending();
      });
    }
  }

 private:
  void runPending() {
    if (busy_ || !pending_) return;
    pending_ = false;
    auto* p = new QProcess(QCoreApplication::instance());
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    const auto done = [this, p] {
      if (!busy_) return;
      busy_ = false;
      p->deleteLater();
      runPending();
    };
    QObject::connect(p, &QProcess::finished, p, done);
    QObject::connect(p, &QProcess::errorOccurred, p, [done](QProcess::ProcessError e) {
      if (e == QProcess::FailedToStart) done();
    });
    busy_ = true;
    p->start(program_, args_);
  }

  QString program_;
  QStringList args_;
  bool pending_ = false, scheduled_ = false, busy_ = false;
};

void Switch(const QString& framework, const QString& engine) {
  if (framework == kIbus)
    Switcher::instance().request(IbusTool(), {QStringLiteral("engine"), engine});
  else if (framework == kFcitx5)
    Switcher::instance().request(FcitxTool(), {QStringLiteral("-s"), engine});
}

}  // namespace

InputMethods& InputMethods::instance() {
  static InputMethods methods;
  return methods;
}

InputMethods::InputMethods() {
  const bool ibus = !IbusTool().isEmpty();
  const bool fcitx = !FcitxTool().isEmpty();
  const auto env = QProcessEnvironment::systemEnvironment();
  const bool fcitxInUse = env.value(QStringLiteral("QT_IM_MODULE")).contains(u"fcitx") ||
                          env.value(QStringLiteral("XMODIFIERS")).contains(u"fcitx");
  if (fcitx && (fcitxInUse || !ibus))
    framework_ = kFcitx5;
  else if (ibus)
    framework_ = kIbus;
}

QString InputMethods::framework() const { return framework_; }

QStringList InputMethods::engines() const {
  QStringList names;
  for (const Engine& e : Engines(framework_)) {
    const QString shown = e.labels.isEmpty() ? e.name : e.labels.first();
    if (!names.contains(shown)) names << shown;
  }
  return names;
}

void InputMethods::activate(const QString& name) {
  const QString wanted = name.trimmed();
  if (wanted.isEmpty() || framework_.isEmpty()) return;
  for (const Engine& e : Engines(framework_)) {
    bool match = e.name.compare(wanted, Qt::CaseInsensitive) == 0;
    for (const QString& l : e.labels) match = match || l.compare(wanted, Qt::CaseInsensitive) == 0;
    if (match) {
      Switch(framework_, e.name);
      return;
    }
  }
  activateDefault();
}

void InputMethods::activateDefault() {
  if (!framework_.isEmpty()) Switch(framework_, DefaultEngine(framework_));
}

}  // namespace os
