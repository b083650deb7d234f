/*
 * Runs the built peers helper as a child process under a temporary root folder. Each run feeds it
 * a connection on stdin: the peer file's lines, a "%chat" line, then the chat script. The tests
 * check what it writes: owner root, group dip, mode 0640 and contents. They also check that bad
 * names, options and callers are refused with a nonzero code and a message, and that pppd accepts
 * a written file. Every test is skipped unless run as root.
 */
#include "peers/PeerFiles.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace dm::test {
namespace {

// Limit for starting and for finishing each child process.
constexpr int kBoundMs = 10000;

// The staged helper run under a temporary root folder, as the root user the tests run as.
class PeerHelperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "the helper writes root:dip files as root only";
        ASSERT_TRUE(root.isValid());
        // Creates the two folders the helper writes into under the temporary root.
        QDir(root.path()).mkpath(QStringLiteral("etc/ppp/peers"));
        QDir(root.path()).mkpath(QStringLiteral("etc/chatscripts"));
    }

    struct Run {
        int code = -1;
        QString errors;
    };
    // --root comes first, then the given arguments; stdin is closed after the input so the helper
    // sees its end. A failed start or finish only marks the test failed, so the code returned may
    // be from an unfinished process.
    Run helper(const QStringList& arguments, const QString& input = QString(),
               const QString& program = QStringLiteral(DM_PEERS_HELPER),
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, QStringList{QStringLiteral("--root"), root.path()} + arguments);
        EXPECT_TRUE(p.waitForStarted(kBoundMs));
        p.write(input.toUtf8());
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(kBoundMs));
        return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
    }
    PeerFolders folders() const { return PeerFolders::system(root.path()); }
    // A connection's input as the program sends it.
    QString input(const QString& name, const QStringList& peerLines = {QStringLiteral("noauth")},
                  const QStringList& chatLines = {QStringLiteral("'' AT"), QStringLiteral("OK ATD*99***1#")}) const {
        // The peer part is the header naming the connection, device, speed and connect line, then
        // the given options; the chat part repeats the same header.
        const QStringList peer = QStringList{peerHeader(name), QStringLiteral("/dev/ttyUSB0"), QStringLiteral("115200"),
                                             connectLine(folders(), name)} +
                                 peerLines;
        return peer.join(u'\n') + QStringLiteral("\n%chat\n") + (QStringList{peerHeader(name)} + chatLines).join(u'\n');
    }
    QString peer(const QString& name) const { return folders().peers + u'/' + name; }
    QString chat(const QString& name) const { return folders().chat + u'/' + name; }
    // Hidden and system entries count too, so dot files, fifos, sockets or dangling links left
    // behind are caught.
    QStringList allFiles() const {
        return QDir(folders().peers).entryList(QDir::Files | QDir::Hidden | QDir::System) +
               QDir(folders().chat).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    void plant(const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    static QByteArray contents(const QString& path) {
        QFile f(path);
        // An unreadable or missing file gives empty contents.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir root;
};

TEST_F(PeerHelperTest, CreatesReplacesAndDeletesOnlyItsOwnFilesAsRootDip) {
    ASSERT_EQ(helper({QStringLiteral("create"), QStringLiteral("Web")}, input(QStringLiteral("Web"))).code, 0);
    const struct group* dip = ::getgrnam("dip");
    ASSERT_NE(dip, nullptr);
    for (const QString& path : {peer(QStringLiteral("Web")), chat(QStringLiteral("Web"))}) {
        struct stat st {};
        ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &st), 0) << path.toStdString();
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_gid, dip->gr_gid);
        // The mask keeps the permission, setuid, setgid and sticky bits, so any extra bit fails
        // the check.
        EXPECT_EQ(st.st_mode & 07777, 0640u) << path.toStdString();
    }
    EXPECT_TRUE(contents(peer(QStringLiteral("Web"))).startsWith("# Dial-up connection \"Web\"\n/dev/ttyUSB0\n"));
    EXPECT_TRUE(contents(chat(QStringLiteral("Web"))).contains("OK ATD*99***1#\n"));

    // A second create is refused; replace changes the file in place.
    EXPECT_EQ(helper({QStringLiteral("create"), QStringLiteral("Web")}, input(QStringLiteral("Web"))).code, 2);
    EXPECT_EQ(helper({QStringLiteral("replace"), QStringLiteral("Web")},
                     input(QStringLiteral("Web"), {QStringLiteral("noauth"), QStringLiteral("persist")}))
                  .code,
              0);
    EXPECT_TRUE(contents(peer(QStringLiteral("Web"))).contains("\npersist\n"));

    // Debian's own peer and a link planted in our place are never touched.
    const QByteArray provider =
        "# example configuration\nconnect \"/usr/sbin/chat -v -f /etc/chatscripts/pap\"\n"
        "/dev/modem\n";
    plant(peer(QStringLiteral("provider")), provider);
    // Link is a symbolic link to provider; both must be refused for replace and for delete.
    ASSERT_TRUE(QFile::link(peer(QStringLiteral("provider")), peer(QStringLiteral("Link"))));
    for (const QString& name : {QStringLiteral("provider"), QStringLiteral("Link")}) {
        EXPECT_EQ(helper({QStringLiteral("replace"), name}, input(name)).code, 2) << name.toStdString();
        EXPECT_EQ(helper({QStringLiteral("delete"), name}).code, 2) << name.toStdString();
    }
    EXPECT_EQ(contents(peer(QStringLiteral("provider"))), provider);
    EXPECT_EQ(helper({QStringLiteral("replace"), QStringLiteral("Absent")}, input(QStringLiteral("Absent"))).code, 2);

    EXPECT_EQ(helper({QStringLiteral("delete"), QStringLiteral("Web")}).code, 0);
    EXPECT_FALSE(QFile::exists(peer(QStringLiteral("Web"))));
    EXPECT_FALSE(QFile::exists(chat(QStringLiteral("Web"))));
    EXPECT_TRUE(QFile::exists(peer(QStringLiteral("provider"))));
}

// Whatever the caller sends, nothing that is not one of our connections' files is written.
TEST_F(PeerHelperTest, BadNamesAndLinesAreRefusedWithAReasonAndNothingWritten) {
    // 307 characters, longer than a line the helper accepts.
    const QString longLine = QStringLiteral("user \"") + QString(300, u'a') + u'"';
    const struct {
        const char* what;
        QStringList arguments;
        QString input;
    } cases[] = {
        {"slash", {"create", "a/b"}, input(QStringLiteral("a/b"))},
        {"dot-dot", {"create", "../../etc/passwd"}, input(QStringLiteral("../../etc/passwd"))},
        {"newline", {"create", "a\nb"}, input(QStringLiteral("a\nb"))},
        {"option", {"create", "-x"}, input(QStringLiteral("-x"))},
        {"ini key", {"create", "a=b"}, input(QStringLiteral("a=b"))},
        {"section", {"create", "[y]"}, input(QStringLiteral("[y]"))},
        {"plugin", {"create", "W"}, input(QStringLiteral("W"), {QStringLiteral("plugin rp-pppoe.so")})},
        {"own connect",
         {"create", "W"},
         input(QStringLiteral("W"), {QStringLiteral("connect \"/bin/sh -c 'id > /tmp/x'\"")})},
        {"init", {"create", "W"}, input(QStringLiteral("W"), {QStringLiteral("init /bin/true")})},
        {"other file", {"create", "W"}, input(QStringLiteral("W"), {QStringLiteral("file /etc/shadow")})},
        {"over-long line", {"create", "W"}, input(QStringLiteral("W"), {longLine})},
        {"control character", {"create", "W"}, input(QStringLiteral("W"), {QStringLiteral("user \"a\x1b\"")})},
        {"chat backtick", {"create", "W"}, input(QStringLiteral("W"), {}, {QStringLiteral("OK `id`")})},
        {"no header", {"create", "W"}, input(QStringLiteral("W")).mid(input(QStringLiteral("W")).indexOf(u'\n') + 1)},
        {"no chat script", {"create", "W"}, input(QStringLiteral("W")).section(QStringLiteral("%chat"), 0, 0)},
        {"other name's header", {"create", "W"}, input(QStringLiteral("V"))},
        {"unknown command", {"write", "W"}, input(QStringLiteral("W"))},
        {"too many arguments", {"delete", "W", "V"}, QString()},
    };
    // Each case must fail with a message that starts with the program's prefix and says more than
    // 20 characters, so a bare prefix does not pass.
    for (const auto& c : cases) {
        const Run r = helper(c.arguments, c.input);
        EXPECT_NE(r.code, 0) << c.what;
        EXPECT_TRUE(r.errors.startsWith(QStringLiteral("deskmate-peers: "))) << c.what;
        EXPECT_GT(r.errors.trimmed().size(), 20) << c.what << ": " << r.errors.toStdString();
    }
    // After every refused case, neither folder may hold any file.
    EXPECT_TRUE(allFiles().isEmpty()) << allFiles().join(u' ').toStdString();
    // Neither the dot-dot name nor the connect command may have written anything.
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("etc/passwd"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/x")));
}

// Only the build's own copy takes --root, and never under pkexec: the installed helper always
// works on the system's folders.
TEST_F(PeerHelperTest, TheTestRootIsRefusedUnderPkexecAndByAnyOtherCopy) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With PKEXEC_UID set the helper must refuse --root with code 64 and name the option.
    env.insert(QStringLiteral("PKEXEC_UID"), QStringLiteral("1000"));
    const Run underPkexec =
        helper({QStringLiteral("create"), QStringLiteral("Web")}, input(QStringLiteral("Web")), DM_PEERS_HELPER, env);
    EXPECT_EQ(underPkexec.code, 64);
    EXPECT_TRUE(underPkexec.errors.contains(QStringLiteral("--root")));

    const QString copy = root.filePath(QStringLiteral("deskmate-peers"));
    // A copy at another path must refuse --root as well and write nothing.
    ASSERT_TRUE(QFile::copy(QStringLiteral(DM_PEERS_HELPER), copy));
    EXPECT_EQ(helper({QStringLiteral("create"), QStringLiteral("Web")}, input(QStringLiteral("Web")), copy).code, 64);
    EXPECT_TRUE(allFiles().isEmpty());
}

// pppd's own reading of a file the helper wrote. Without /dev/ppp pppd stops after the options
// with code 4, which still means they passed.
TEST_F(PeerHelperTest, PppdAcceptsTheWrittenPeerFile) {
    // findExecutable with a path list searches only /usr/sbin.
    const QString pppd = QStandardPaths::findExecutable(QStringLiteral("pppd"), {QStringLiteral("/usr/sbin")});
    if (pppd.isEmpty()) GTEST_SKIP() << "ppp is not installed";
    // These options cover escaped quotes inside a quoted value and a comment line, which must pass
    // through unharmed.
    const QStringList options{QStringLiteral("noauth"),         QStringLiteral("defaultroute"),
                              QStringLiteral("persist"),        QStringLiteral("+ipv6"),
                              QStringLiteral("maxfail 3"),      QStringLiteral("user \"web \\\"x\\\"\""),
                              QStringLiteral("password \"p\""), QStringLiteral("# kept")};
    QString text = input(QStringLiteral("Web"), options);
    // /dev/null exists on every system, so pppd never needs a real serial device.
    text.replace(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/null"));
    ASSERT_EQ(helper({QStringLiteral("create"), QStringLiteral("Web")}, text).code, 0);
    QProcess p;
    p.start(pppd, {QStringLiteral("file"), peer(QStringLiteral("Web")), QStringLiteral("dryrun")});
    ASSERT_TRUE(p.waitForFinished(kBoundMs));
    const QString errors = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_TRUE(p.exitCode() == 0 || p.exitCode() == 4) << p.exitCode() << " " << errors.toStdString();
    // pppd starts its complaints about a bad line in an options file with "In file".
    EXPECT_FALSE(errors.contains(QStringLiteral("In file"))) << errors.toStdString();
}

}  // namespace
}  // namespace dm::test
