#pragma once
// A private runtime folder for Qt when the session gives none (XDG_RUNTIME_DIR unset).
#include <QString>

namespace os {

// When XDG_RUNTIME_DIR is unset or empty: creates (or reuses) the folder
// <temp>/quovant-runtime-<uid>, owned by this user with mode 0700, and sets the variable to
// it. Gives the folder in use, or empty when none could be had (the variable stays unset).
QString EnsureRuntimeDirectory();

}  // namespace os
