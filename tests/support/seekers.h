#pragma once
// Shared set-up of the seeker window tests: the seeker windows on a delivered database,
// per-window modal scripts and the seeker list's visible names.
#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "support/fixture.h"

// Answers each modal showing with the script of that window.
class Screens {
 public:
  Screens();
  std::map<QDialog*, std::function<void()>> on;

 private:
  ModalScript script_;
};

// A fresh home with the data module open, and the seeker windows created on it.
std::unique_ptr<TestHome> OpenSeekerWindows();
// Deletes the seeker windows, then the data module and the home.
void CloseSeekerWindows(std::unique_ptr<TestHome>& home);
// Before each test: a message box that the test does not expect fails it, and `home` is
// replaced by a fresh one with the data module reopened on it.
void StartOnFreshHome(std::unique_ptr<TestHome>& home);

// Names of the visible seekers, in the list's order.
QString Names();
