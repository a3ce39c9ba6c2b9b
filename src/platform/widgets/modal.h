#pragma once
#include <QDialog>
#include <functional>

// Runs the window's modal loop unless a handler is set; returns the dialog result.
int ShowModal(QDialog* window);
// The handler receives the window (already shown-prepared) and returns the result.
// An empty function restores real modal loops.
void SetModalHandler(std::function<int(QDialog*)> handler);
// True while ShowModal is running for this window (real loop or handler).
bool IsShownModally(const QDialog* window);
