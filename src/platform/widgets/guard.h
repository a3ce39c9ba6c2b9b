#pragma once
// Every handler that Qt calls runs inside Guard(): an engine error (or any other
// exception) ends the handler with the standard error box and never crosses the event loop.
#include <exception>
#include <utility>

#include "platform/db/error.h"
#include "platform/widgets/msgbox.h"

void ReportHandlerException(const std::exception& e);
void ReportUnknownHandlerException();
// A write refused because another desk changed the row: a warning, not an error.
void ShowStaleRowMessage(const QString& text);

template <class F>
void RunGuarded(F&& f) {
  try {
    f();
  } catch (const db::StaleRowError& e) {
    ShowStaleRowMessage(e.message());
  } catch (const db::DbError& e) {
    ShowErrorBox(e.message());
  } catch (const std::exception& e) {
    ReportHandlerException(e);
  } catch (...) {
    ReportUnknownHandlerException();
  }
}

// Wraps a callable for QObject::connect: connect(b, &QPushButton::clicked, this, Guard([this]{...}));
template <class F>
auto Guard(F f) {
  return [f = std::move(f)](auto&&...) mutable { RunGuarded(f); };
}
