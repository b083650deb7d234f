#include "DialupEntries.h"

#include "gsm/AtText.h"
#include "platform/Deskmate.h"
#include "platform/IniFile.h"
#include "platform/SerialComPort.h"
#include "store/ProgramIni.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

namespace dm {

namespace {

const QString kChatSuffix = QStringLiteral(".chat");
const QString kGprsDial = QStringLiteral("*99***1#");
const QString kHeader = QStringLiteral("# Dial-up connection \"%1\"");

bool hasControl(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// A pppd option word in double quotes; pppd reads backslash escapes inside them.
QString pppQuoted(QString text) {
    text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + text + u'"';
}

QString pppUnquoted(const QString& word) {
    QString w = word.trimmed();
    if (w.size() < 2 || !w.startsWith(u'"') || !w.endsWith(u'"')) return w;
    QString out;
    for (qsizetype i = 1; i + 1 < w.size(); ++i) {
        if (w.at(i) == u'\\' && i + 2 < w.size()) ++i;
        out += w.at(i);
    }
    return out;
}

// A word for /bin/sh, which runs pppd's connect command.
QString shellQuoted(QString text) {
    return u'\'' + text.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

// The new text replaces the file whole, with the file's permissions: those are narrowed to the
// owner first, so that no moment shows a login to others.
bool writePrivate(const QString& path, const QString& text) {
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (QFile::exists(path) && !QFile::setPermissions(path, owner)) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(owner)) return false;
    return file.write(text.toUtf8()) >= 0 && file.commit() && QFile::setPermissions(path, owner);
}

QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

QStringList DialupEntry::defaultOptions() {
    // The system's options ask the peer to authenticate itself, which a provider never does.
    return {QStringLiteral("noauth"),      QStringLiteral("defaultroute"), QStringLiteral("usepeerdns"),
            QStringLiteral("noipdefault"), QStringLiteral("crtscts"),      QStringLiteral("lock")};
}

QStringList pdpTypes() {
    return {QStringLiteral("IP"), QStringLiteral("IPV6"), QStringLiteral("PPP")};
}

bool isValidConnectionName(const QString& name) {
    if (name.isEmpty() || name.size() > 64 || hasControl(name)) return false;
    if (name.startsWith(u'-') || name.startsWith(u'.') || name.endsWith(kChatSuffix)) return false;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral(".."))) return false;
    return !std::any_of(name.begin(), name.end(), [](QChar c) { return c.isSpace() || c == u'"' || c == u'\''; });
}

bool isValidApn(const QString& apn) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)*$"));
    return apn.size() <= 100 && pattern.match(apn).hasMatch();
}

QString peersFolder(const Deskmate& ctx) {
    QString folder;
    IniFile(programIniPath(ctx))
        .read(QStringLiteral("Dialup"), QStringLiteral("PeersFolder"), QStringLiteral("/etc/ppp/peers"), folder);
    return folder;
}

QString modemDevice(const Deskmate& ctx) {
    if (const auto* system = dynamic_cast<const SerialComPortFactory*>(ctx.ports.get()))
        return system->devices().value(ctx.gintCommPort);
    return {};
}

void makeProgramIniWritable(const Deskmate& ctx) {
    const QString ini = programIniPath(ctx);
    if (QFile::exists(ini)) QFile::setPermissions(ini, QFile::permissions(ini) | QFileDevice::WriteOwner);
}

void recordConnectionType(const Deskmate& ctx, const DialupEntry& entry) {
    IniFile ini(programIniPath(ctx));
    if (entry.gprs) ini.write(QStringLiteral("PDP"), entry.name, entry.pdp);
    ini.write(QStringLiteral("APN"), entry.name, entry.gprs ? entry.apn : QStringLiteral("GSM"));
}

QStringList DialupEntries::names() const {
    QStringList names;
    for (const QFileInfo& info : QDir(m_folder).entryInfoList(QDir::Files, QDir::Name))
        if (isValidConnectionName(info.fileName())) names << info.fileName();
    return names;
}

QString DialupEntries::peerPath(const QString& name) const {
    return QDir(m_folder).filePath(name);
}

QString DialupEntries::chatPath(const QString& name) const {
    return QDir(m_folder).filePath(name + kChatSuffix);
}

QString DialupEntries::refusal(const DialupEntry& e) {
    if (!isValidConnectionName(e.name)) return QStringLiteral("FRMDIALUP_INVALID_NAME");
    if (e.gprs && (!isValidApn(e.apn) || !isValidApn(e.pdp))) return QStringLiteral("FRMDIALUP_INVALID_APN");
    if (!e.gprs && !isDialableNumber(e.number)) return QStringLiteral("FRMDIALUP_INVALID_NUMBER");
    if (!e.device.startsWith(u'/') || hasControl(e.device) ||
        std::any_of(e.device.begin(), e.device.end(), [](QChar c) { return c.isSpace() || c == u'"'; }))
        return QStringLiteral("FRMDIALUP_INVALID_DEVICE");
    if (hasControl(e.user) || hasControl(e.password)) return QStringLiteral("FRMDIALUP_INVALID_LOGIN");
    for (const QString& line : e.extraLines)
        if (hasControl(line)) return QStringLiteral("FRMDIALUP_INVALID_LOGIN");
    return {};
}

QString DialupEntries::peerFileText(const DialupEntry& e) const {
    QStringList lines{kHeader.arg(e.name), e.device, QStringLiteral("115200"),
                      QStringLiteral("connect ") +
                          pppQuoted(QStringLiteral("/usr/sbin/chat -v -f ") + shellQuoted(chatPath(e.name)))};
    lines << e.extraLines;
    if (!e.user.isEmpty()) lines << QStringLiteral("user ") + pppQuoted(e.user);
    if (!e.password.isEmpty()) lines << QStringLiteral("password ") + pppQuoted(e.password);
    return lines.join(u'\n') + u'\n';
}

QString DialupEntries::chatScriptText(const DialupEntry& e) {
    QStringList lines{QStringLiteral("ABORT BUSY"),  QStringLiteral("ABORT 'NO CARRIER'"),
                      QStringLiteral("ABORT ERROR"), QStringLiteral("ABORT 'NO DIALTONE'"),
                      QStringLiteral("TIMEOUT 60"),  QStringLiteral("'' AT")};
    if (e.gprs) {
        lines << QStringLiteral("OK 'AT+CGDCONT=1,\"%1\",\"%2\"'").arg(e.pdp, e.apn);
        lines << QStringLiteral("OK ATD") + kGprsDial;
    } else {
        lines << QStringLiteral("OK ATD") + e.number;
    }
    lines << QStringLiteral("CONNECT ''");
    return lines.join(u'\n') + u'\n';
}

bool DialupEntries::write(const DialupEntry& entry) const {
    if (!refusal(entry).isEmpty() || !QDir().mkpath(m_folder)) return false;
    return writePrivate(chatPath(entry.name), chatScriptText(entry)) &&
           writePrivate(peerPath(entry.name), peerFileText(entry));
}

std::optional<DialupEntry> DialupEntries::read(const QString& name) const {
    if (!isValidConnectionName(name) || !QFileInfo(peerPath(name)).isFile()) return std::nullopt;
    DialupEntry e;
    e.name = name;
    e.extraLines.clear();
    static const QRegularExpression optionWord(QStringLiteral("^(\\S+)\\s*(.*)$"));
    for (const QString& raw : fileText(peerPath(name)).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QRegularExpressionMatch m = optionWord.match(line);
        const QString option = m.captured(1);
        if (option.startsWith(u'/'))
            e.device = option;
        else if (option == QLatin1String("user"))
            e.user = pppUnquoted(m.captured(2));
        else if (option == QLatin1String("password"))
            e.password = pppUnquoted(m.captured(2));
        else if (option != QLatin1String("connect") && option != QLatin1String("115200"))
            e.extraLines << line;
    }
    static const QRegularExpression context(QStringLiteral("AT\\+CGDCONT=1,\"([^\"]*)\",\"([^\"]*)\""));
    static const QRegularExpression dial(QStringLiteral("ATD([0-9+*#]+)"));
    const QString chat = fileText(chatPath(name));
    const QRegularExpressionMatch c = context.match(chat);
    const QString number = dial.match(chat).captured(1);
    e.gprs = number == kGprsDial;
    if (e.gprs) {
        e.pdp = c.hasMatch() ? c.captured(1) : QStringLiteral("IP");
        e.apn = c.captured(2);
    } else {
        e.number = number;
    }
    return e;
}

bool DialupEntries::remove(const QString& name) const {
    if (!isValidConnectionName(name)) return false;
    const bool peer = !QFile::exists(peerPath(name)) || QFile::remove(peerPath(name));
    const bool chat = !QFile::exists(chatPath(name)) || QFile::remove(chatPath(name));
    return peer && chat;
}

}  // namespace dm
