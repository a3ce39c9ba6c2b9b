#pragma once
// Stored password form: "pbkdf2-sha256${iterations}${32 hex salt}${64 hex key}".
#include <QString>

inline constexpr int kPasswordIterations = 600000;

// Hashes with a fresh 16-byte salt (iterations: the default for new hashes).
QString HashPassword(const QString& password, int iterations = kPasswordIterations);
// True when `typed` matches `stored`. A value in the hash form is checked in constant time;
// any other non-empty value is a legacy plain-text password compared exactly.
bool VerifyPassword(const QString& typed, const QString& stored);
// True when `stored` has the four-field hash form (even if malformed inside).
bool IsHashedPassword(const QString& stored);
