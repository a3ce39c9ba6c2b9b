/*
 * Turns a password into a salted PBKDF2 string for storage and checks a typed password against
 * what is stored. Both directions go through Derive, so the same password, salt and count give the
 * same 32-byte key. The salt and count travel inside the stored text, which lets hashes made with
 * different counts be checked side by side. The size constants must not change while hashes of the
 * present sizes are stored, since VerifyPassword refuses other lengths.
 */
#include "store/password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <QStringList>
#include <stdexcept>

namespace {

const QString kTag = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// Stored counts above this are refused rather than run.
constexpr qint64 kMaxIterations = 10'000'000;

bool IsLowerHex(const QString& s) {
  for (QChar c : s) {
    const char16_t u = c.unicode();
    if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f'))) return false;
  }
  return true;
}

bool Derive(const QByteArray& password, const QByteArray& salt, int iterations,
            unsigned char* out) {
  return PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                           reinterpret_cast<const unsigned char*>(salt.constData()),
                           int(salt.size()), iterations, EVP_sha256(), kKeyBytes, out) == 1;
}

}  // namespace

QString HashPassword(const QString& password, int iterations) {
  if (iterations < 1 || iterations > kMaxIterations)
    throw std::invalid_argument("HashPassword: iteration count out of range");
  unsigned char salt[kSaltBytes];
  if (RAND_bytes(salt, kSaltBytes) != 1)
    throw std::runtime_error("系统无法提供安全随机数，密码未能加密保存。");
  const QByteArray saltBytes(reinterpret_cast<const char*>(salt), kSaltBytes);
  unsigned char key[kKeyBytes];
  if (!Derive(password.toUtf8(), saltBytes, iterations, key))
    throw std::runtime_error("密码加密失败。");
  const QByteArray keyBytes(reinterpret_cast<const char*>(key), kKeyBytes);
  return QStringList{kTag, QString::number(iterations), QString::fromLatin1(saltBytes.toHex()),
                     QString::fromLatin1(keyBytes.toHex())}
      .join(QLatin1Char('$'));
}

bool IsHashedPassword(const QString& stored) { return stored.startsWith(kTag + QLatin1Char('$')); }

bool VerifyPassword(const QString& typed, const QString& stored) {
  if (stored.isEmpty()) return false;
  if (!IsHashedPassword(stored)) return typed == stored;

  const QStringList parts = stored.split(QLatin1Char('$'));
  if (parts.size() != 4) return false;
  const QString& count = parts[1];
  // Eight digits are just enough for the largest accepted count, 10000000, and keep the conversion
  // far from overflow. "600000" passes; nine digits are refused here, a sign or space by the digit
  // test below.
  if (count.isEmpty() || count.size() > 8) return false;
  for (QChar c : count)
    if (c < u'0' || c > u'9') return false;
  const qint64 iterations = count.toLongLong();
  if (iterations < 1 || iterations > kMaxIterations) return false;
  // Hex doubles the byte count: 32 characters for the salt, 64 for the key. The exact key length
  // matters because CRYPTO_memcmp reads kKeyBytes from `expected` whatever its size.
  if (parts[2].size() != 2 * kSaltBytes || !IsLowerHex(parts[2])) return false;
  if (parts[3].size() != 2 * kKeyBytes || !IsLowerHex(parts[3])) return false;

  const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
  const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
  unsigned char key[kKeyBytes];
  if (!Derive(typed.toUtf8(), salt, int(iterations), key)) return false;
  return CRYPTO_memcmp(key, expected.constData(), kKeyBytes) == 0;
}
