#pragma once
// What the operator reads when the database cannot be opened at start-up.
#include <QString>

// "无法打开数据库文件：{file}", then a Chinese sentence for the engine's message (missing
// file, wrong key or not a database, damaged, locked, read-only), then the engine's own
// message in brackets.
QString OpenFailureText(const QString& file, const QString& engineMessage);
