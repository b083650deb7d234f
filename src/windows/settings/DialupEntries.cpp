/*
 * Reads and writes dial-up connections as pppd peer files with matching chat scripts. DialupEntry
 * holds one connection. read() parses its peer file line by line through takePeerLine and finds
 * the dial string and data context in the chat script. write() checks an entry with refusal() and
 * passes the peer text, a separator and the chat text to change(). change() writes the files
 * itself through PeerFiles when a peers folder is configured; otherwise it runs a helper program,
 * as root directly or through pkexec, and feeds it the text on its input. The outcome comes back
 * as a DialupChange with a message key and a detail for showDialupChange.
 */
#include "DialupEntries.h"

#include "gsm/AtText.h"
#include "platform/Deskmate.h"
#include "platform/IniFile.h"
#include "platform/Launcher.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "platform/SerialComPort.h"
#include "store/ProgramIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace dm {

namespace {

// The dial string for GPRS context 1; read() treats a chat script that dials exactly this as a
// GPRS connection.
const QString kGprsDial = QStringLiteral("*99***1#");
const QString kHeaderStart = QStringLiteral("# Dial-up connection \"");
constexpr int kHelperBoundMs = 120000;  // the time to type the administrator's password

// A newline would split a login value across peer file lines, so a user or password with any
// control character is refused.
bool hasControl(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// A pppd option word in double quotes; pppd reads backslash escapes inside them.
QString pppQuoted(QString text) {
    // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
    // doubled again: a"b becomes "a\"b".
    text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + text + u'"';
}

QString pppUnquoted(const QString& word) {
    QString w = word.trimmed();
    if (w.size() < 2 || !w.startsWith(u'"') || !w.endsWith(u'"')) return w;
    QString out;
    // Example: "a\"b" gives a"b. A backslash right before the closing quote is kept as it stands.
    for (qsizetype i = 1; i + 1 < w.size(); ++i) {
        if (w.at(i) == u'\\' && i + 2 < w.size()) ++i;
        out += w.at(i);
    }
    return out;
}

QString fileText(const QString& path) {
    QFile f(path);
    // At most 64 KiB is read; a file that cannot be opened reads as empty.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.read(65536)) : QString();
}

bool isDeviceLine(const QString& line) {
    // A device line must be the whole line: /dev/ followed only by non-space characters.
    static const QRegularExpression device(QStringLiteral("^/dev/\\S+$"));
    return device.match(line).hasMatch();
}

QString iniValue(const Deskmate& ctx, const QString& key) {
    QString value;
    IniFile(programIniPath(ctx)).read(QStringLiteral("Dialup"), key, QString(), value);
    return value;
}

}  // namespace

QStringList DialupEntry::defaultOptions() {
    // The system's options ask the peer to authenticate itself, which a provider never does.
    return {QStringLiteral("noauth"),      QStringLiteral("defaultroute"), QStringLiteral("usepeerdns"),
            QStringLiteral("noipdefault"), QStringLiteral("crtscts"),      QStringLiteral("lock")};
}

// Device lines and digit-only speed lines are recognised first, and user and password lose their
// quotes. The connect line is dropped because peerFileText writes its own. Every other line is
// kept in extraLines.
void DialupEntry::takePeerLine(const QString& raw) {
    static const QRegularExpression optionWord(QStringLiteral("^(\\S+)\\s*(.*)$"));
    static const QRegularExpression speedLine(QStringLiteral("^[0-9]+$"));
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(kHeaderStart)) return;
    const QRegularExpressionMatch m = optionWord.match(line);
    const QString option = m.captured(1);
    if (isDeviceLine(line))
        device = line;
    else if (speedLine.match(line).hasMatch())
        speed = line;
    else if (option == QLatin1String("user"))
        user = pppUnquoted(m.captured(2));
    else if (option == QLatin1String("password"))
        password = pppUnquoted(m.captured(2));
    else if (option != QLatin1String("connect"))
        extraLines << line;
}

QStringList pdpTypes() {
    return {QStringLiteral("IP"), QStringLiteral("IPV6"), QStringLiteral("PPP")};
}

// The name must be dot-separated labels of letters, digits, underscores and hyphens, 100
// characters at most; refusal applies the same test to the PDP type.
bool isValidApn(const QString& apn) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)*$"));
    return apn.size() <= 100 && pattern.match(apn).hasMatch();
}

QString modemDevice(const Deskmate& ctx) {
    // Only a serial port factory knows device paths; a port index outside its list gives an empty
    // string.
    if (const auto* system = dynamic_cast<const SerialComPortFactory*>(ctx.ports.get()))
        return system->devices().value(ctx.gintCommPort);
    return {};
}

QString peersHelperPath() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../libexec/deskmate/deskmate-peers"));
}

// Only the owner's write permission is added, and only when the settings file exists.
void makeProgramIniWritable(const Deskmate& ctx) {
    const QString ini = programIniPath(ctx);
    if (QFile::exists(ini)) QFile::setPermissions(ini, QFile::permissions(ini) | QFileDevice::WriteOwner);
}

void recordConnectionType(const Deskmate& ctx, const DialupEntry& entry) {
    IniFile ini(programIniPath(ctx));
    // The PDP type is recorded only for GPRS; a plain dial-up stores GSM where the APN would go.
    if (entry.gprs) ini.write(QStringLiteral("PDP"), entry.name, entry.pdp);
    ini.write(QStringLiteral("APN"), entry.name, entry.gprs ? entry.apn : QStringLiteral("GSM"));
}

void showDialupChange(Deskmate& ctx, const DialupChange& change) {
    QString message = Get_Text(ctx, change.key);
    // The detail follows the message after two carriage returns.
    if (!change.detail.isEmpty()) message += QStringLiteral("\r\r") + change.detail;
    gFunct_DispMsg(ctx, message, Prompter::Exclamation, 1);
}

// A configured peers folder leaves the context unset, so change() writes there directly; the chat
// folder defaults to its chatscripts subfolder. With the system folders the context is kept, and
// changes go through the helper.
DialupEntries::DialupEntries(Deskmate& ctx) {
    const QString peers = iniValue(ctx, QStringLiteral("PeersFolder"));
    if (!peers.isEmpty()) {
        QString chat = iniValue(ctx, QStringLiteral("ChatFolder"));
        if (chat.isEmpty()) chat = QDir(peers).filePath(QStringLiteral("chatscripts"));
        m_folders = {peers, chat, chat};
        return;
    }
    m_folders = PeerFolders::system();
    m_ctx = &ctx;
}

QStringList DialupEntries::names() const {
    QStringList names;
    const PeerFiles files(m_folders);
    // Only files in the peers folder with valid names are listed, in name order, and only those
    // this program wrote or that name a device.
    for (const QFileInfo& info : QDir(m_folders.peers).entryInfoList(QDir::Files, QDir::Name)) {
        const QString name = info.fileName();
        if (!isValidConnectionName(name)) continue;
        const QStringList lines = fileText(info.filePath()).split(u'\n');
        if (files.isOurs(info.filePath(), name) ||
            std::any_of(lines.begin(), lines.end(), [](const QString& l) { return isDeviceLine(l.trimmed()); }))
            names << name;
    }
    return names;
}

QString DialupEntries::peerPath(const QString& name) const {
    return PeerFiles(m_folders).peerPath(name);
}

QString DialupEntries::chatPath(const QString& name) const {
    return PeerFiles(m_folders).chatPath(name);
}

bool DialupEntries::exists(const QString& name) const {
    // A name that fails the check is never looked up on disk.
    return isValidConnectionName(name) && QFileInfo(peerPath(name)).isFile();
}

DialupChange DialupEntries::refusal(const DialupEntry& e) const {
    if (!isValidConnectionName(e.name)) return {QStringLiteral("FRMDIALUP_INVALID_NAME"), {}};
    if (e.gprs && (!isValidApn(e.apn) || !isValidApn(e.pdp))) return {QStringLiteral("FRMDIALUP_INVALID_APN"), {}};
    // The checks run in this order, and the first one that fails gives the message key.
    if (!e.gprs && !isDialableNumber(e.number)) return {QStringLiteral("FRMDIALUP_INVALID_NUMBER"), {}};
    if (!peerLineRefusal(m_folders, e.name, e.device).isEmpty() || !isDeviceLine(e.device))
        return {QStringLiteral("FRMDIALUP_INVALID_DEVICE"), {}};
    if (hasControl(e.user) || hasControl(e.password)) return {QStringLiteral("FRMDIALUP_INVALID_LOGIN"), {}};
    // What the helper would refuse is said before anybody is asked for a password.
    for (const QString& line : peerFileText(e).split(u'\n'))
        if (const QString why = peerLineRefusal(m_folders, e.name, line); !why.isEmpty())
            return {QStringLiteral("FRMDIALUP_INVALID_LINE"), why};
    return {};
}

QString DialupEntries::peerFileText(const DialupEntry& e) const {
    // The header line is the one takePeerLine skips when the file is read back; an empty speed
    // leaves a blank line, which it also skips.
    QStringList lines{peerHeader(e.name), e.device, e.speed, connectLine(m_folders, e.name)};
    lines << e.extraLines;
    if (!e.user.isEmpty()) lines << QStringLiteral("user ") + pppQuoted(e.user);
    if (!e.password.isEmpty()) lines << QStringLiteral("password ") + pppQuoted(e.password);
    return lines.join(u'\n') + u'\n';
}

QString DialupEntries::chatScriptText(const DialupEntry& e) {
    QStringList lines{peerHeader(e.name),
                      QStringLiteral("ABORT BUSY"),
                      QStringLiteral("ABORT 'NO CARRIER'"),
                      QStringLiteral("ABORT ERROR"),
                      QStringLiteral("ABORT 'NO DIALTONE'"),
                      QStringLiteral("TIMEOUT 60"),
                      QStringLiteral("'' AT")};
    if (e.gprs) {
        // The PDP type and APN have both passed isValidApn, so neither holds a quote that would
        // break this command.
        lines << QStringLiteral("OK 'AT+CGDCONT=1,\"%1\",\"%2\"'").arg(e.pdp, e.apn);
        lines << QStringLiteral("OK ATD") + kGprsDial;
    } else {
        lines << QStringLiteral("OK ATD") + e.number;
    }
    lines << QStringLiteral("CONNECT ''");
    return lines.join(u'\n') + u'\n';
}

DialupChange DialupEntries::write(const DialupEntry& entry, bool replace) const {
    if (const DialupChange refused = refusal(entry); !refused.ok()) return refused;
    // The helper gets a single input: the peer text, the separator line, then the chat script.
    // splitInput divides it back.
    return change(replace ? QStringLiteral("replace") : QStringLiteral("create"), entry.name,
                  peerFileText(entry) + QLatin1String(kChatSeparator) + u'\n' + chatScriptText(entry));
}

DialupChange DialupEntries::remove(const QString& name) const {
    if (!isValidConnectionName(name)) return {QStringLiteral("FRMDIALUP_INVALID_NAME"), {}};
    return change(QStringLiteral("delete"), name, QString());
}

DialupChange DialupEntries::change(const QString& command, const QString& name, const QString& input) const {
    const QString exists =
        command == QLatin1String("create") ? QStringLiteral("FRMDIALUP_EXISTS") : QStringLiteral("FRMDIALUP_NOT_OURS");
    const QString failed = QStringLiteral("FRMDIALUP_WRITE_FAILED");
    int code = 0;
    QString detail;
    if (!m_ctx) {
        PeerFiles files(m_folders);
        QString peer;
        QString chat;
        // Refused stands when the input cannot be split.
        PeerFiles::Result result = PeerFiles::Result::Refused;
        if (command == QLatin1String("delete"))
            result = files.remove(name);
        else if (PeerFiles::splitInput(input, peer, chat))
            result = files.write(name, peer, chat, command == QLatin1String("replace"));
        // The result is taken as a number, so direct writes and the helper's exit code share the
        // checks below.
        code = int(result);
        detail = files.error();
    } else {
        Launcher& launcher = *m_ctx->launcher;
        const QString helper = peersHelperPath();
        const bool root = launcher.runsAsRoot();
        const QString program = root ? helper : launcher.findProgram(QStringLiteral("pkexec"));
        if (program.isEmpty())
            return {failed, QStringLiteral("pkexec (package pkexec or policykit-1) is not installed")};
        // Under pkexec, the helper path becomes pkexec's first argument.
        const QStringList arguments = root ? QStringList{command, name} : QStringList{helper, command, name};
        const ProcessResult r = launcher.runProgram(program, arguments, input.toUtf8(), kHelperBoundMs);
        // A helper that could not start, or ran past the two-minute bound, is reported as a write
        // failure.
        if (!r.started || !r.finished) return {failed, program + QStringLiteral(" did not run to its end")};
        // pkexec's own codes: the password dialog dismissed, or the user not authorised.
        if (!root && (r.exitCode == 126 || r.exitCode == 127))
            return {QStringLiteral("FRMDIALUP_NOT_AUTHORISED"), r.output.trimmed()};
        code = r.exitCode;
        detail = r.output.trimmed();
    }
    if (code == int(PeerFiles::Result::Done)) return {};
    // NotOurs means the name already exists when creating, and means the file is not this
    // program's when replacing or deleting.
    return {code == int(PeerFiles::Result::NotOurs) ? exists : failed, detail};
}

std::optional<DialupEntry> DialupEntries::read(const QString& name) const {
    if (!exists(name)) return std::nullopt;
    DialupEntry e;
    e.name = name;
    e.extraLines.clear();
    e.ours = PeerFiles(m_folders).isOurs(peerPath(name), name);
    for (const QString& line : fileText(peerPath(name)).split(u'\n')) e.takePeerLine(line);
    static const QRegularExpression context(QStringLiteral("AT\\+CGDCONT=1,\"([^\"]*)\",\"([^\"]*)\""));
    static const QRegularExpression dial(QStringLiteral("ATD([0-9+*#]+)"));
    const QString chat = fileText(chatPath(name));
    const QRegularExpressionMatch c = context.match(chat);
    const QString number = dial.match(chat).captured(1);
    // Example: ATD*99***1# marks GPRS; any other dialled number, or none at all, makes a dial-up
    // with that number.
    e.gprs = number == kGprsDial;
    if (e.gprs) {
        // Without a context line, the PDP type falls back to IP and the APN is empty.
        e.pdp = c.hasMatch() ? c.captured(1) : QStringLiteral("IP");
        e.apn = c.captured(2);
    } else {
        e.number = number;
    }
    return e;
}

}  // namespace dm
