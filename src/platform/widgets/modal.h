#pragma once
#include <QDialog>
#include <functional>

// Runs the window's modal loop unless a handler is set; returns the dialog result.
int ShowModal(QDialog* window);
// The handler receives the window (already shown-prepared) and returns the result.
// An empty function restores real modal loops.
void SetModalHandler(std::function<int(QDialog*)> handler);
// Shows the window without making it modal and returns when it has closed, running a
// local event loop meanwhile. With a handler set it goes to the handler as ShowModal does.
int ShowAndWait(QDialog* window);
// True while ShowModal is running for this window (real loop or handler).
bool IsShownModally(const QDialog* window);
// The window ShowModal runs for innermost (nullptr when none).
const QDialog* InnermostModal();
