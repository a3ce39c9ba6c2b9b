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
#include <functional>
#include <memory>
#include <utility>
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

// The framework's engines, read once.
struct EngineList {
  bool loaded = false;
  std::vector<Engine> engines;
};

EngineList& List() {
  static EngineList list;
  return list;
}

void SetEngines(std::vector<Engine> engines) {
  List().engines = std::move(engines);
  List().loaded = true;
}

// Reads the list at once (the input-method settings list it; switching never waits for it).
const std::vector<Engine>& Engines(const QString& framework) {
  if (!List().loaded) {
    if (framework == kIbus) {
      const QString tool = IbusTool();
      std::vector<Engine> engines =
          ParseIbusCache(RunForOutput(tool, {QStringLiteral("read-cache")}));
      if (engines.empty())
        engines = ParseIbusList(RunForOutput(tool, {QStringLiteral("list-engine")}));
      SetEngines(std::move(engines));
    } else if (framework == kFcitx5) {
      SetEngines(ReadFcitxEngines());
    } else {
      SetEngines({});
    }
  }
  return List().engines;
}

// The engine a field's input-method name selects: the one with that name or label, else
// the default keyboard.
QString EngineFor(const QString& framework, const QString& wanted) {
  for (const Engine& e : List().engines) {
    bool match = e.name.compare(wanted, Qt::CaseInsensitive) == 0;
    for (const QString& l : e.labels) match = match || l.compare(wanted, Qt::CaseInsensitive) == 0;
    if (match) return e.name;
  }
  return DefaultEngine(framework);
}

// Runs the framework's tools in the background, one run at a time: first, when needed,
// the listing of its engines, then the switch. Requests made while a run is due or under
// way collapse into the latest one, so that leaving one field and entering the next ends
// on the engine of the field entered, in whichever order separate runs would have reached
// the framework.
class Switcher {
 public:
  static Switcher& instance() {
    static Switcher s;
    return s;
  }

  // `wanted` empty: the default keyboard.
  void request(const QString& framework, const QString& wanted) {
    framework_ = framework;
    wanted_ = wanted;
    pending_ = true;
    if (!QCoreApplication::instance()) {
      // No event loop to run in the background: switch at once.
      Engines(framework_);
      pending_ = false;
      startDetached();
      return;
    }
    if (!busy_ && !scheduled_) {
      scheduled_ = true;
      QTimer::singleShot(0, QCoreApplication::instance(), [this] {
        scheduled_ = false;
        runPending();
      });
    }
  }

 private:
  void runPending() {
    if (busy_ || !pending_) return;
    if (!wanted_.isEmpty() && !List().loaded) {
      if (framework_ != kIbus) {
        Engines(framework_);  // files only, no tool to wait for
      } else {
        const QString tool = IbusTool();
        run(tool, {QStringLiteral("read-cache")}, true, [tool, this](const QString& out) {
          std::vector<Engine> engines = ParseIbusCache(out);
          if (!engines.empty() || listed_) {
            if (!List().loaded) SetEngines(std::move(engines));
            return;
          }
          listed_ = true;  // no cache: ask the tool for its list once more, then switch
          run(tool, {QStringLiteral("list-engine")}, true, [](const QString& out2) {
            if (!List().loaded) SetEngines(ParseIbusList(out2));
          });
        });
        return;
      }
    }
    pending_ = false;
    const QString engine =
        wanted_.isEmpty() ? DefaultEngine(framework_) : EngineFor(framework_, wanted_);
    const auto [program, args] = SwitchCommand(engine);
    run(program, args, false, {});
  }

  std::pair<QString, QStringList> SwitchCommand(const QString& engine) const {
    if (framework_ == kIbus) return {IbusTool(), {QStringLiteral("engine"), engine}};
    return {FcitxTool(), {QStringLiteral("-s"), engine}};
  }

  void startDetached() {
    const QString engine =
        wanted_.isEmpty() ? DefaultEngine(framework_) : EngineFor(framework_, wanted_);
    const auto [program, args] = SwitchCommand(engine);
    if (!program.isEmpty()) QProcess::startDetached(program, args);
  }

  // Starts one tool run; `then` gets its output when it ends, and the next request runs.
  void run(const QString& program, const QStringList& args, bool readOutput,
           std::function<void(const QString&)> then) {
    if (program.isEmpty()) {
      busy_ = false;
      if (then) then(QString());
      runPending();
      return;
    }
    auto* p = new QProcess(QCoreApplication::instance());
    p->setStandardInputFile(QProcess::nullDevice());
    if (!readOutput) p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    // A tool that hangs is given up on.
    auto* limit = new QTimer(p);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, p, [p] { p->kill(); });
    auto ended = std::make_shared<bool>(false);
    const auto done = [this, p, ended, readOutput, then] {
      if (*ended) return;
      *ended = true;
      if (QCoreApplication::closingDown()) return;  // the program is ending: nothing more
      const QString out = readOutput ? QString::fromUtf8(p->readAllStandardOutput()) : QString();
      p->deleteLater();
      busy_ = false;
      if (then) then(out);
      runPending();
    };
    QObject::connect(p, &QProcess::finished, p, done);
    QObject::connect(p, &QProcess::errorOccurred, p, [done](QProcess::ProcessError e) {
      if (e == QProcess::FailedToStart) done();
    });
    busy_ = true;
    limit->start(5000);
    p->start(program, args);
  }

  QString framework_, wanted_;
  bool pending_ = false, scheduled_ = false, busy_ = false, listed_ = false;
};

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
  Switcher::instance().request(framework_, wanted);
}

void InputMethods::activateDefault() {
  if (!framework_.isEmpty()) Switcher::instance().request(framework_, QString());
}

}  // namespace os
