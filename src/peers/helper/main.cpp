// deskmate-peers: writes one dial-up connection's peer file and chat script into the system's
// folders for a user who may not. It runs as root (through pkexec), so it trusts nothing it is
// given: the name and every line are checked here, and only files that carry our header line
// are replaced or deleted.
//
//   deskmate-peers create NAME  < peer file lines, "%chat", chat script lines
//   deskmate-peers replace NAME < the same
//   deskmate-peers delete NAME
//
// --root DIR works under DIR instead of / (tests only: taken only by the build's staged copy,
// never by an installed one or under pkexec). Exit codes: 0 done, 1 refused, 2 not ours or exists, 3 failed, 64 usage.

#include "peers/PeerFiles.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kUsage = 64;
constexpr qint64 kMaxInput = 40000;

int fail(int code, const QString& why) {
    std::fprintf(stderr, "deskmate-peers: %s\n", why.toLocal8Bit().constData());
    return code;
}

bool testRootAllowed() {
    if (std::getenv("PKEXEC_UID")) return false;
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return !self.isEmpty() && self == QFileInfo(QStringLiteral(DM_STAGED_HELPER)).canonicalFilePath();
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QString root;
    if (args.value(0) == QLatin1String("--root")) {
        if (!testRootAllowed()) return fail(kUsage, QStringLiteral("--root is for tests only"));
        root = args.value(1);
        if (!root.startsWith(u'/')) return fail(kUsage, QStringLiteral("--root needs an absolute folder"));
        args = args.mid(2);
    }
    const QString command = args.value(0);
    const QString name = args.value(1);
    if (args.size() != 2 || !QStringList{"create", "replace", "delete"}.contains(command))
        return fail(kUsage, QStringLiteral("usage: deskmate-peers create|replace|delete NAME"));
    if (!dm::isValidConnectionName(name)) return fail(1, QStringLiteral("connection name not allowed"));

    dm::PeerFiles files(dm::PeerFolders::system(root), QStringLiteral("dip"));
    dm::PeerFiles::Result result;
    if (command == QLatin1String("delete")) {
        result = files.remove(name);
    } else {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) return fail(3, QStringLiteral("cannot read the input"));
        const QByteArray input = in.read(kMaxInput + 1);
        if (input.size() > kMaxInput) return fail(1, QStringLiteral("input too long"));
        QString peer;
        QString chat;
        if (!dm::PeerFiles::splitInput(QString::fromUtf8(input), peer, chat))
            return fail(1, QStringLiteral("input without the chat script"));
        result = files.write(name, peer, chat, command == QLatin1String("replace"));
    }
    if (result != dm::PeerFiles::Result::Done) return fail(int(result), files.error());
    return 0;
}
