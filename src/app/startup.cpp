#include "app/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <memory>
#include <vector>

#include "app/pictures.h"
#include "app/bqxx.h"
#include "app/changemm.h"
#include "app/dbtx.h"
#include "app/firstdatabase.h"
#include "app/gzry.h"
#include "app/gzrysingle.h"
#include "app/login.h"
#include "app/main.h"
#include "app/relogin.h"
#include "app/splash.h"
#include "app/xtjs.h"
#include "employers/ygdwreport.h"
#include "fees/sfdj.h"
#include "fees/sfjllb.h"
#include "fees/sftjreport.h"
#include "maintenance/czrz.h"
#include "maintenance/databackup.h"
#include "maintenance/dataimport.h"
#include "maintenance/datarestore.h"
#include "maintenance/selectdirecory.h"
#include "maintenance/sjql.h"
#include "maintenance/sjys.h"
#include "maintenance/ysgc.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/os/home.h"
#include "platform/os/settings.h"
#include "platform/widgets/appstyle.h"
#include "platform/widgets/msgbox.h"
#include "printing/mypreview.h"
#include "employers/dwmcxz.h"
#include "employers/ygdj.h"
#include "employers/ygdw.h"
#include "employers/ygdwdj.h"
#include "employers/ygdwxz.h"
#include "seekers/gzxz.h"
#include "seekers/qzdj.h"
#include "seekers/qzry.h"
#include "seekers/qzryreport.h"
#include "settings/gglreport.h"
#include "settings/gglsz.h"
#include "seekers/qzrycx.h"
#include "seekers/qzryxz.h"
#include "referrals/jgsd.h"
#include "referrals/tjxreport.h"
#include "referrals/zjcx.h"
#include "referrals/zjdj.h"
#include "referrals/zjlb.h"
#include "referrals/zyjs.h"
#include "settings/backselect.h"
#include "settings/gzsz.h"
#include "settings/gzszsingle.h"
#include "settings/qtsz.h"
#include "settings/srf.h"
#include "stats/tjfx.h"
#include "settings/userinfo.h"
#include "store/backup.h"
#include "store/dblock.h"
#include "store/dbfiles.h"
#include "store/leftovers.h"
#include "store/openfailure.h"
#include "store/schemaversion.h"
#include "store/server.h"
#include "store/startupcheck.h"
#include "store/tessaryDM.h"
#include "platform/os/clock.h"

namespace {

const QString kTitle = QStringLiteral("Quovant中介管理系统");

// The created windows, in creation order: how to destroy each (ShutDown runs them
// backwards) and how to give it the input-method name of its text fields.
struct Created {
  std::function<void()> destroy;
  std::function<void(const QString&)> giveInputMethod;
};
std::vector<Created>& CreatedWindows() {
  static std::vector<Created> list;
  return list;
}

template <class T>
void Create(T*& instance) {
  instance = new T;
  Created c;
  c.destroy = [&instance] {
    delete instance;
    instance = nullptr;
  };
  if constexpr (requires(T* w, const QString& name) { w->SetInputMethodName(name); })
    c.giveInputMethod = [&instance](const QString& name) {
      if (instance) instance->SetInputMethodName(name);
    };
  CreatedWindows().push_back(std::move(c));
}

// Every window of the system, each once, in this order. The login window comes first.
void CreateWindows() {
  // clang-format off
  Create(LoginForm);        //  1 TLoginForm
  Create(mainForm);         //  2 TmainForm
  Create(xtjsForm);         //  3 TxtjsForm
  Create(bqxxForm);         //  4 TbqxxForm
  Create(gzrysingleForm);   //  5 TgzrysingleForm
  Create(gzryForm);         //  6 TgzryForm
  Create(userinfoForm);     //  7 TuserinfoForm
  Create(BackSelectForm);   //  8 TBackSelectForm
  Create(reloginForm);      //  9 TreloginForm
  Create(changemmForm);     // 10 TchangemmForm
  Create(backupForm);       // 11 TbackupForm
  Create(restoreForm);      // 12 TrestoreForm
  Create(selctdirectoryForm); // 13 TselctdirectoryForm
  Create(sjysForm);         // 14 TsjysForm
  Create(ysgcForm);         // 15 TysgcForm
  Create(qzryForm);         // 16 TqzryForm
  Create(qzdjForm);         // 17 TqzdjForm
  Create(sfdjForm);         // 18 TsfdjForm
  Create(qzryxzForm);       // 19 TqzryxzForm
  Create(qzryreportForm);   // 20 TqzryreportForm
  Create(PravelPreview);    // 21 TPravelPreview
  Create(sfjllbForm);       // 22 TsfjllbForm
  Create(sftjreportForm);   // 23 TsftjreportForm
  Create(ygdwForm);         // 24 TygdwForm
  Create(ygdwdjForm);       // 25 TygdwdjForm
  Create(ygdjForm);         // 26 TygdjForm
  Create(ygdwxzForm);       // 27 TygdwxzForm
  Create(zjdjForm);         // 28 TzjdjForm
  Create(ygdwreportForm);   // 29 TygdwreportForm
  Create(zyjsForm);         // 30 TzyjsForm
  Create(gzszForm);         // 31 TgzszForm
  Create(gzszsingleForm);   // 32 TgzszsingleForm
  Create(zjlbForm);         // 33 TzjlbForm
  Create(jgsdForm);         // 34 TjgsdForm
  Create(sjqlForm);         // 35 TsjqlForm
  Create(gzxzForm);         // 36 TgzxzForm
  Create(dwmcxzForm);       // 37 TdwmcxzForm
  Create(qtszForm);         // 38 TqtszForm
  Create(tjxreportForm);    // 39 TtjxreportForm
  Create(qzrycxForm);       // 40 TqzrycxForm
  Create(gglreportForm);    // 41 TgglreportForm
  Create(zjcxForm);         // 42 TzjcxForm
  Create(gglszForm);        // 43 TgglszForm
  Create(srfForm);          // 44 TsrfForm
  Create(importForm);       // TimportForm
  Create(tjfxForm);         // TtjfxForm
  Create(czrzForm);         // TczrzForm
  Create(dbtxForm);         // TdbtxForm
  // clang-format on
}

// The windows that show their result in, or stand beside, the main window.
void ConnectMainWindow() {
  BackSelectForm->SetMainWindow(mainForm);
  dbtxForm->SetMainWindow(mainForm);
  QObject::connect(BackSelectForm, &TBackSelectForm::PicturePlaced, mainForm,
                   &TmainForm::ShowPictureAt);
  QObject::connect(userinfoForm, &TuserinfoForm::AgencyNameSaved, mainForm,
                   &TmainForm::ShowAgencyName);
}

// Every window that has text fields takes the input-method name.
void GiveInputMethodName(const QString& name) {
  for (const Created& c : CreatedWindows())
    if (c.giveInputMethod) c.giveInputMethod(name);
}

// What start-up refuses on a database that opened: the first reason, or empty.
QString Refusal(db::Connection& c) {
  const QString path = QDir::toNativeSeparators(c.fileName());
  if (c.readOnly()) return QStringLiteral("数据库文件是只读的，无法保存数据：%1").arg(path);
  return SchemaShortfall(c);
}

// A damaged database file: offers the newest good backup in its place. True to go on (the
// backup is in place), false when the operator declined or there is none.
bool RepairDamage(const QString& home, const QString& damage) {
  const QString key = os::DatabasePassword(home);
  const auto backup = startupcheck::NewestGoodBackup(startupcheck::BackupFolders(home), key);
  if (!backup) {
    ShowErrorBox(QStringLiteral("数据库文件已损坏（%1），也没有可用的备份。").arg(damage));
    return false;
  }
  const QString live = os::DatabaseFile(home);
  const QString kept = startupcheck::DamagedCopyFile(live, os::Now());
  const QString keptName = QStringLiteral("data/") + QFileInfo(kept).fileName();
  const MsgResult answer = ShowMessage(
      {kTitle,
       QStringLiteral("数据库文件已损坏（%1）。要用最近的备份“%2”（%3）恢复吗？当前文件将保留为 %4。")
           .arg(damage, QDir::toNativeSeparators(backup->file),
                backup->when.toString(QStringLiteral("yyyy-MM-dd HH:mm")), keptName),
       MsgIcon::Question, MsgButtons::OkCancel});
  if (answer != MsgResult::Ok) return false;
  QString why;
  if (!startupcheck::ReplaceDamaged(*tessaryDMForm, backup->file, kept, &why)) {
    ShowErrorBox(QStringLiteral("没能用备份恢复数据库：%1").arg(why));
    return false;
  }
  return true;
}

// An older database is brought to the program's version; a newer one is refused.
void UpgradeOrRefuse(db::Connection& c, const QString& home) {
  QString why;
  if (schemaversion::Upgrade(c, home, os::DatabasePassword(home), os::Now(), &why) ==
      schemaversion::Outcome::Refused)
    throw db::DbError(why);
  const QString missing = schemaversion::AddedObjectShortfall(c);
  if (!missing.isEmpty()) throw db::DbError(missing);
}

}  // namespace

bool StartUp(const QString& home) {
  os::SetProgramDirectory(home);
  // The application name is the title the error box and the task bar show. The display
  // name is left unset: Qt would append it to every window title.
  QCoreApplication::setApplicationName(kTitle);
  QApplication::setQuitOnLastWindowClosed(false);
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    ApplyApplicationLook(*app);
    app->setWindowIcon(art::AppIcon());
  }
  InstallFontSubstitutions();
  if (!OfferFirstDatabase(home)) return false;

  // Before anything opens the database: nothing else may be using it. A server has no lock.
  const QString server = os::ServerConnection(home);
  if (server.isEmpty()) {
    const QString file = os::DatabaseFile(home);
    QString why;
    switch (dblock::Acquire(file, &why)) {
      case dblock::Outcome::Busy:
        ShowMessage({QStringLiteral("提示信息"),
                     QStringLiteral("数据库正在被另一个程序使用，请先退出该程序。"), MsgIcon::Error,
                     MsgButtons::Ok});
        return false;
      case dblock::Outcome::Failed:
        ShowErrorBox(QStringLiteral("无法锁定数据库文件：%1（%2）")
                         .arg(QDir::toNativeSeparators(file), why));
        return false;
      case dblock::Outcome::Locked:
        leftovers::Remove(home);
        break;
      case dblock::Outcome::Missing:
        break;
    }
  }

  splashForm = new TsplashForm;
  splashForm->show();
  splashForm->repaint();
  QCoreApplication::processEvents();

  tessaryDMForm = new TtessaryDMForm;
  bool opened = false;
  try {
    db::Connection* c = tessaryDMForm->mainADOC;
    if (c->isOpen()) c->close();
    if (server.isEmpty()) {
      c->setConnectionString(TtessaryDMForm::BuildConnectionString(home, os::DatabasePassword(home)));
      c->open();
    } else {
      if (os::ServerPasswordInIni(home))
        ShowMessage({QStringLiteral("提示信息"),
                     QStringLiteral("配置文件%1中写有数据库服务器的密码，但其他用户也能读取它；"
                                    "请把它的权限改为只有本用户可读写（chmod 600）。")
                         .arg(QDir::toNativeSeparators(os::IniPath(home))),
                     MsgIcon::Warning, MsgButtons::Ok});
      c->openServer(server, ServerApplicationName(QString()));
    }
    // From here on the messages are our own sentences, shown as they are.
    opened = true;
    if (server.isEmpty()) {
      const QString damage = startupcheck::Damage(*c);
      if (!damage.isEmpty() && !RepairDamage(home, damage)) {
        ShutDown();
        return false;
      }
    }
    // A newer database is refused before its objects are: this program does not know them.
    if (const int v = schemaversion::DatabaseVersion(*c); v > schemaversion::kLatestVersion)
      throw db::DbError(schemaversion::NewerVersionText(v));
    const QString refusal = server.isEmpty() ? Refusal(*c) : SchemaShortfall(*c);
    if (!refusal.isEmpty()) throw db::DbError(refusal);
    UpgradeOrRefuse(*c, home);
    CreateAllWindows();
    QObject::connect(mainForm, &TmainForm::systemExit, [] {
      ExitBackup();
      if (LoginForm) LoginForm->close();
    });
  } catch (const db::ServerLoginError& e) {
    ShowErrorBox(ServerLoginText(e));
    ShutDown();
    return false;
  } catch (const db::DbError& e) {
    ShowErrorBox(opened || !server.isEmpty() ? e.message()
                                             : OpenFailureText(os::DatabaseFile(home), e.message()));
    ShutDown();
    return false;
  }
  GiveInputMethodName(os::InputMethodName(home));

  LoginForm->show();
  LoginForm->raise();
  LoginForm->activateWindow();
  if (splashForm) splashForm->StartupDone();
  return true;
}

void CreateAllWindows() {
  CreateWindows();
  ConnectMainWindow();
}

void ShutDown() {
  auto& created = CreatedWindows();
  while (!created.empty()) {
    auto destroy = std::move(created.back().destroy);
    created.pop_back();
    destroy();
  }
  delete splashForm;
  splashForm = nullptr;
  if (tessaryDMForm) {
    tessaryDMForm->CloseAll();
    tessaryDMForm->mainADOC->close();
  }
  delete tessaryDMForm;
  tessaryDMForm = nullptr;
  dblock::Release();
}

void ExitBackup() {
  const QString home = os::ProgramDirectory();
  QString database = os::DatabaseFile(home);
  if (tessaryDMForm && tessaryDMForm->mainADOC->isServer()) {
    tessaryDMForm->CloseAll();
    RunServerExitBackup(*tessaryDMForm->mainADOC, os::BackupDirectory(home), os::Today(),
                        os::DatabasePassword(home));
    tessaryDMForm->mainADOC->close();
    return;
  }
  if (tessaryDMForm) {
    if (home.isEmpty() && !tessaryDMForm->mainADOC->fileName().isEmpty())
      database = tessaryDMForm->mainADOC->fileName();
    tessaryDMForm->CloseAll();
    tessaryDMForm->mainADOC->close();
  }
  leftovers::Remove(home);
  const QString why =
      RunExitBackup(database, os::BackupDirectory(home), os::Today(), os::DatabasePassword(home));
  if (!why.isEmpty())
    ShowMessage({QStringLiteral("提示信息"),
                 QStringLiteral("退出备份失败：%1。以前的备份都已保留。").arg(why), MsgIcon::Warning,
                 MsgButtons::Ok});
}

QString ProgramHome() { return os::ProgramDirectory(); }

QString ResolveHome(const QStringList& arguments) {
  QString home;
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments.at(i);
    if (a == QLatin1String("--home") && i + 1 < arguments.size()) {
      home = arguments.at(++i);
    } else if (a.startsWith(QLatin1String("--home="))) {
      home = a.mid(7);
    }
  }
  if (home.isEmpty()) home = qEnvironmentVariable("QUOVANT_HOME");
  if (home.isEmpty()) home = os::DefaultProgramHome(QCoreApplication::applicationDirPath());
  return QDir::cleanPath(QFileInfo(home).absoluteFilePath());
}
