/*
 * SHA-256 of the salt and the UTF-8 password, then rounds minus one more digests of the previous
 * digest, the salt and the password. A rounds value of 1 or less gives the first digest alone.
 */
#include "codec/CodePagePassword.h"

#include <QCryptographicHash>

namespace dm {

QByteArray codePagePasswordHash(const QByteArray& salt, const QString& password, int rounds) {
    const QByteArray secret = password.toUtf8();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(secret);
    QByteArray digest = hash.result();
    for (int i = 1; i < rounds; ++i) {
        hash.reset();
        hash.addData(digest);
        hash.addData(salt);
        hash.addData(secret);
        digest = hash.result();
    }
    return digest;
}

}  // namespace dm
