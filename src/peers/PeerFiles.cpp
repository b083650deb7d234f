/*
 * Validates, writes and deletes dial-up connection files: a pppd peer file and the chat script it
 * runs. Both files must begin with peerHeader(name), and that first line is also how isOurs
 * recognises files this code may replace or delete. write checks the name, sizes, headers, the
 * required connect line, each peer line against an allow-list and each chat line against a
 * character set, then existence and ownership, and only then creates the folders and writes. Each
 * file goes through QSaveFile, readable only by its owner and, when m_group is set, by that group,
 * which requires making root its owner. Reasons for failure are left in m_error, and the returned
 * Result gives the kind of failure.
 */
#include "PeerFiles.h"

#include <grp.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

namespace dm {

namespace {

// These limits are 256 characters per line and 16384 characters per file text.
constexpr qsizetype kMaxLine = 256;
constexpr qsizetype kMaxText = 16384;

bool hasControl(const QString& text) {
    // Tab counts as a control character, so lines with tabs are refused.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// Options that only shape the link; none names a program or a file.
const QStringList& plainOptions() {
    // A line must equal one of these exactly after trimming; "noauth x" is refused.
    static const QStringList options{QStringLiteral("noauth"),
                                     QStringLiteral("defaultroute"),
                                     QStringLiteral("replacedefaultroute"),
                                     QStringLiteral("nodefaultroute"),
                                     QStringLiteral("usepeerdns"),
                                     QStringLiteral("noipdefault"),
                                     QStringLiteral("crtscts"),
                                     QStringLiteral("nocrtscts"),
                                     QStringLiteral("xonxoff"),
                                     QStringLiteral("local"),
                                     QStringLiteral("modem"),
                                     QStringLiteral("lock"),
                                     QStringLiteral("nolock"),
                                     QStringLiteral("persist"),
                                     QStringLiteral("nopersist"),
                                     QStringLiteral("+ipv6"),
                                     QStringLiteral("noipv6"),
                                     QStringLiteral("noip"),
                                     QStringLiteral("novj"),
                                     QStringLiteral("novjccomp"),
                                     QStringLiteral("nobsdcomp"),
                                     QStringLiteral("nodeflate"),
                                     QStringLiteral("noccp"),
                                     QStringLiteral("nopcomp"),
                                     QStringLiteral("noaccomp"),
                                     QStringLiteral("debug"),
                                     QStringLiteral("hide-password"),
                                     QStringLiteral("ipcp-accept-local"),
                                     QStringLiteral("ipcp-accept-remote"),
                                     QStringLiteral("silent"),
                                     QStringLiteral("passive"),
                                     QStringLiteral("refuse-eap"),
                                     QStringLiteral("refuse-chap"),
                                     QStringLiteral("refuse-mschap"),
                                     QStringLiteral("refuse-mschap-v2"),
                                     QStringLiteral("refuse-pap")};
    return options;
}

const QRegularExpression& numericOption() {
    // The pattern is anchored and takes one option name, blanks and 1 to 6 digits: "mtu 1500"
    // passes, while "mtu -1" and "mtu 1500 x" fail.
    static const QRegularExpression re(QStringLiteral(
        "^(maxfail|holdoff|idle|lcp-echo-interval|lcp-echo-failure|lcp-restart|lcp-max-configure|mtu|mru|"
        "connect-delay|ipcp-max-failure|ipcp-restart|ipcp-max-configure)\\s+[0-9]{1,6}$"));
    return re;
}

QString firstLine(const QString& path) {
    // The read is bounded, so a large file with no line end is not loaded whole. An unreadable
    // file gives empty, which never equals a header.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readLine(kMaxLine + 2)).trimmed();
}

bool present(const QString& path) {
    // exists() follows links, so a dangling link reads as absent; isSymLink makes it count as
    // present so that it still blocks a new file.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A word for /bin/sh, which runs pppd's connect command.
QString shellQuoted(QString text) {
    // Each quote closes the word, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    return u'\'' + text.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

}  // namespace

PeerFolders PeerFolders::system(const QString& root) {
    // The connect line uses the third path, which is always /etc/chatscripts without the root
    // prefix, while files are written under root. A root prefix therefore moves only where files
    // are written, not the script path pppd runs.
    return {root + QStringLiteral("/etc/ppp/peers"), root + QStringLiteral("/etc/chatscripts"),
            QStringLiteral("/etc/chatscripts")};
}

QString peerHeader(const QString& name) {
    // Names cannot contain double quotes, so the quoting of the header stays intact.
    return QStringLiteral("# Dial-up connection \"%1\"").arg(name);
}

bool isValidConnectionName(const QString& name) {
    // Names are limited to 64 characters. A leading '-' or '.', any '..', blanks and the listed
    // characters are refused, so a name stays one word and one file name inside each folder.
    if (name.isEmpty() || name.size() > 64 || hasControl(name)) return false;
    if (name.startsWith(u'-') || name.startsWith(u'.') || name.contains(QStringLiteral(".."))) return false;
    static const QString forbidden = QStringLiteral("/\\\"'=;[]");
    return !std::any_of(name.begin(), name.end(), [](QChar c) { return c.isSpace() || forbidden.contains(c); });
}

QString connectLine(const PeerFolders& folders, const QString& name) {
    // For name "work" and dialledChat "/etc/chatscripts" the result is connect "/usr/sbin/chat -v
    // -f '/etc/chatscripts/work'". The path is shell-quoted first, then every backslash is doubled
    // for pppd's double quotes.
    const QString script =
        QStringLiteral("/usr/sbin/chat -v -f ") + shellQuoted(QDir(folders.dialledChat).filePath(name));
    // pppd reads backslash escapes inside double quotes.
    return QStringLiteral("connect \"") + QString(script).replace(u'\\', QStringLiteral("\\\\")) + u'"';
}

QString peerLineRefusal(const PeerFolders& folders, const QString& name, const QString& raw) {
    // Length and control characters are checked on the raw line, before trimming.
    if (raw.size() > kMaxLine) return QStringLiteral("line longer than 256 characters");
    if (hasControl(raw)) return QStringLiteral("control character in a line");
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) return QString();
    // Device paths are made of segments of letters, digits, '.', '_' and '-'; '..' is refused
    // separately below.
    static const QRegularExpression device(QStringLiteral("^/dev/[A-Za-z0-9._-]+(/[A-Za-z0-9._-]+)*$"));
    // A bare number of 3 to 7 digits is taken as a line speed.
    static const QRegularExpression speed(QStringLiteral("^[0-9]{3,7}$"));
    // The value must be double-quoted; inside it a backslash escapes the next character, and a
    // bare quote or backslash fails. password "a\"b" passes.
    static const QRegularExpression login(QStringLiteral("^(user|password|remotename)\\s+\"([^\"\\\\]|\\\\.)*\"$"));
    if ((device.match(line).hasMatch() && !line.contains(QStringLiteral(".."))) || speed.match(line).hasMatch() ||
        plainOptions().contains(line) || numericOption().match(line).hasMatch() || login.match(line).hasMatch() ||
        line == connectLine(folders, name))
        return QString();
    // Only the first word of the refused line is reported.
    return QStringLiteral("option not allowed: ") + line.section(u' ', 0, 0);
}

QString chatLineRefusal(const QString& raw) {
    if (raw.size() > kMaxLine) return QStringLiteral("line longer than 256 characters");
    if (hasControl(raw)) return QStringLiteral("control character in a line");
    // The set allows no backslash, '$', '|' or tab. Lines are tested untrimmed, while a line
    // starting with '#' after trimming passes whatever its other characters, once length and
    // control characters have been checked.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9 '\"+=,.*#_-]*$"));
    if (raw.trimmed().startsWith(u'#') || allowed.match(raw).hasMatch()) return QString();
    return QStringLiteral("chat script line not allowed: ") + raw;
}

bool PeerFiles::splitInput(const QString& input, QString& peerText, QString& chatText) {
    // The separator line must equal kChatSeparator exactly, so one ending in CR is not found.
    const QStringList lines = input.split(u'\n');
    const qsizetype at = lines.indexOf(QLatin1String(kChatSeparator));
    if (at < 0) return false;
    // The peer part always gets a line end; the chat part gets one only if it lacks it.
    // "A\n<sep>\nB" gives "A\n" and "B\n".
    peerText = lines.mid(0, at).join(u'\n') + u'\n';
    chatText = lines.mid(at + 1).join(u'\n');
    if (!chatText.endsWith(u'\n')) chatText += u'\n';
    return true;
}

QString PeerFiles::peerPath(const QString& name) const {
    return QDir(m_folders.peers).filePath(name);
}

QString PeerFiles::chatPath(const QString& name) const {
    return QDir(m_folders.chat).filePath(name);
}

bool PeerFiles::isOurs(const QString& path, const QString& name) const {
    const QFileInfo info(path);
    // Only a regular file that is not a link and starts with this name's header counts.
    return info.isFile() && !info.isSymLink() && firstLine(path) == peerHeader(name);
}

PeerFiles::Result PeerFiles::refuse(Result result, const QString& why) {
    // The reason is stored and the result passed through, so each check can return in one
    // statement.
    m_error = why;
    return result;
}

PeerFiles::Result PeerFiles::write(const QString& name, const QString& peerText, const QString& chatText,
                                   bool replace) {
    if (!isValidConnectionName(name)) return refuse(Result::Refused, QStringLiteral("connection name not allowed"));
    if (peerText.size() > kMaxText || chatText.size() > kMaxText)
        return refuse(Result::Refused, QStringLiteral("file too long"));
    // split always yields at least one element, so first() below is defined even for empty text.
    const QStringList peer = peerText.split(u'\n');
    const QStringList chat = chatText.split(u'\n');
    // Both headers start with '#', so they also pass the line checks below as comments.
    if (peer.first() != peerHeader(name) || chat.first() != peerHeader(name))
        return refuse(Result::Refused, QStringLiteral("header line missing"));
    if (!peer.contains(connectLine(m_folders, name)))
        return refuse(Result::Refused, QStringLiteral("connect line missing"));
    for (const QString& line : peer)
        if (const QString why = peerLineRefusal(m_folders, name, line); !why.isEmpty())
            return refuse(Result::Refused, why);
    for (const QString& line : chat)
        if (const QString why = chatLineRefusal(line); !why.isEmpty()) return refuse(Result::Refused, why);

    const QString peerFile = peerPath(name);
    const QString chatFile = chatPath(name);
    // Replacing needs our own peer file, and the chat file may be absent but, if present, must be
    // ours too. A new connection needs both paths free, where a dangling link counts as taken.
    if (replace) {
        if (!isOurs(peerFile, name) || (present(chatFile) && !isOurs(chatFile, name)))
            return refuse(Result::NotOurs, QStringLiteral("not a connection made by this program: ") + name);
    } else if (present(peerFile) || present(chatFile)) {
        return refuse(Result::NotOurs, QStringLiteral("a connection of that name exists: ") + name);
    }
    // The chat script is written before the peer file that points at it. A failure here returns
    // Failed without a refusal.
    if (!QDir().mkpath(m_folders.peers) || !QDir().mkpath(m_folders.chat) || !writeFile(chatFile, chatText) ||
        !writeFile(peerFile, peerText))
        return Result::Failed;
    return Result::Done;
}

PeerFiles::Result PeerFiles::remove(const QString& name) {
    if (!isValidConnectionName(name)) return refuse(Result::Refused, QStringLiteral("connection name not allowed"));
    if (!isOurs(peerPath(name), name))
        return refuse(Result::NotOurs, QStringLiteral("not a connection made by this program: ") + name);
    // A chat file that is missing or not ours is left in place and does not stop the removal.
    if (isOurs(chatPath(name), name) && !QFile::remove(chatPath(name)))
        return refuse(Result::Failed, QStringLiteral("cannot delete ") + chatPath(name));
    if (!QFile::remove(peerPath(name)))
        return refuse(Result::Failed, QStringLiteral("cannot delete ") + peerPath(name));
    return Result::Done;
}

bool PeerFiles::writeFile(const QString& path, const QString& text) {
    // The message is set first, so every false return below carries it, and it is cleared only on
    // success.
    m_error = QStringLiteral("cannot write ") + path;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The new file is closed to others before the text goes in: a peer file may hold a password.
    QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!m_group.isEmpty()) {
        // The group is looked up by name. The file is given to uid 0 and that group through its
        // open handle, which fails without the right privileges.
        const struct group* g = ::getgrnam(m_group.toLocal8Bit().constData());
        if (!g || ::fchown(file.handle(), 0, g->gr_gid) != 0) {
            m_error = QStringLiteral("cannot give ") + path + QStringLiteral(" to root:") + m_group;
            // The temporary file is discarded and any existing target is left as it was.
            file.cancelWriting();
            return false;
        }
        mode |= QFileDevice::ReadGroup;
    }
    // commit replaces the target only when every step has succeeded; a failed permission change,
    // write or commit leaves the old file untouched.
    if (!file.setPermissions(mode) || file.write(text.toUtf8()) < 0 || !file.commit()) return false;
    m_error.clear();
    return true;
}

}  // namespace dm
