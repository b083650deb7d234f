#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace dm {

struct Deskmate;

// One dial-up connection: a pppd peer file in the peers folder and its chat script beside it
// (<name>.chat). GPRS connections dial *99***1# after defining PDP context 1; GSM connections
// dial their number.
struct DialupEntry {
    QString name;
    bool gprs = true;
    QString number;  // GSM
    QString pdp = QStringLiteral("IP");
    QString apn;
    QString user;
    QString password;
    QString device;
    // The peer file's other options: ours for a connection made in our dialog, the provider's
    // for one the wizard made.
    QStringList extraLines = defaultOptions();

    static QStringList defaultOptions();
};

// The packet data protocol types offered for a GPRS connection.
QStringList pdpTypes();

// A name that can only ever name a file inside the peers folder: not empty, no "/", no "..",
// no leading "-" or ".", no blanks or control characters, and not a chat script's name.
bool isValidConnectionName(const QString& name);
// An access point name: labels of letters, digits, '-' and '_' joined by dots.
bool isValidApn(const QString& apn);

// The peers folder, [Dialup] PeersFolder of TM4470.ini, /etc/ppp/peers without it.
QString peersFolder(const Deskmate& ctx);
// The serial device of the modem's COM port when the ports are the system's, else empty.
QString modemDevice(const Deskmate& ctx);

// TM4470.ini holds the dial-up state: a copy left read-only is made writable for its owner.
void makeProgramIniWritable(const Deskmate& ctx);

// "PDP"/<name> and "APN"/<name> of TM4470.ini: the type of the connection, "GSM" as the APN of
// a GSM one.
void recordConnectionType(const Deskmate& ctx, const DialupEntry& entry);

class DialupEntries {
  public:
    explicit DialupEntries(QString folder) : m_folder(std::move(folder)) {}

    // The connections of the folder, in name order.
    QStringList names() const;
    std::optional<DialupEntry> read(const QString& name) const;
    // Writes both files, readable by their owner only (the peer file may hold a password).
    // False, with nothing written, for a name, number, APN, device or login that cannot be
    // written safely.
    bool write(const DialupEntry& entry) const;
    bool remove(const QString& name) const;

    QString peerPath(const QString& name) const;
    QString chatPath(const QString& name) const;
    // The files' texts.
    QString peerFileText(const DialupEntry& entry) const;
    static QString chatScriptText(const DialupEntry& entry);
    // Why write() would refuse the entry: empty when it is fine, else the message key.
    static QString refusal(const DialupEntry& entry);

  private:
    QString m_folder;
};

}  // namespace dm
