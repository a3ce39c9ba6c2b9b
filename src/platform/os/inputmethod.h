#pragma once
// Switching the installed input-method framework (IBus or fcitx5) to an engine by name.
#include <QString>
#include <QStringList>

namespace os {

class InputMethods {
 public:
  static InputMethods& instance();
  // Which framework is installed: "ibus", "fcitx5" or empty.
  QString framework() const;
  // Engine names the framework lists (may be empty).
  QStringList engines() const;
  // Switches to the engine of that name, or to the default keyboard when none has it.
  // Empty name: nothing. Never blocks: the tool runs in the background, without a shell,
  // one run at a time, the latest request winning.
  void activate(const QString& name);
  void activateDefault();

 private:
  InputMethods();
  QString framework_;
};

}  // namespace os
