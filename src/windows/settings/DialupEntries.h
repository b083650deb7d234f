#pragma once

#include "peers/PeerFiles.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace dm {

struct Deskmate;

// One dial-up connection: a pppd peer file and its chat script of the same name. GPRS
// connections dial *99***1# after defining PDP context 1; GSM connections dial their number.
struct DialupEntry {
    QString name;
    bool gprs = true;
    QString number;  // GSM
    QString pdp = QStringLiteral("IP");
    QString apn;
    QString user;
    QString password;
    QString device;
    QString speed = QStringLiteral("115200");
    // The peer file's lines that are not ours to change, kept as they were: our options for a
    // connection made in our dialog, the provider's for one the wizard made, anything a person
    // added.
    QStringList extraLines = defaultOptions();
    // Made by this program (its files carry our header): only such a connection is changed.
    bool ours = true;

    static QStringList defaultOptions();
    // Takes one line of a peer file: the device, speed, login and connect lines fill the fields,
    // the header goes, anything else is kept as it is.
    void takePeerLine(const QString& line);
};

// The packet data protocol types offered for a GPRS connection.
QStringList pdpTypes();
// An access point name: labels of letters, digits, '-' and '_' joined by dots.
bool isValidApn(const QString& apn);

// The serial device of the modem's COM port when the ports are the system's, else empty.
QString modemDevice(const Deskmate& ctx);
// The dial-up helper beside the program as installed (and staged): <bin>/../libexec/deskmate.
QString peersHelperPath();

// TM4470.ini holds the dial-up state: a copy left read-only is made writable for its owner.
void makeProgramIniWritable(const Deskmate& ctx);

// "PDP"/<name> and "APN"/<name> of TM4470.ini: the type of the connection, "GSM" as the APN of
// a GSM one.
void recordConnectionType(const Deskmate& ctx, const DialupEntry& entry);

// How a change went: an empty key when it was made, else the message key and what the helper or
// the system said.
struct DialupChange {
    QString key;
    QString detail;
    bool ok() const { return key.isEmpty(); }
};

// The change's message, with what the helper or the system said on a line of its own.
void showDialupChange(Deskmate& ctx, const DialupChange& change);

class DialupEntries {
  public:
    // The context's connections: the system's, changed through the privileged helper (pkexec
    // unless we are root); or, with [Dialup] PeersFolder and ChatFolder in TM4470.ini, folders of
    // a test's own, changed directly.
    explicit DialupEntries(Deskmate& ctx);
    // Folders changed directly.
    explicit DialupEntries(PeerFolders folders) : m_folders(std::move(folders)) {}

    // The modem connections (ours, or any with a serial device line), in name order.
    QStringList names() const;
    std::optional<DialupEntry> read(const QString& name) const;
    bool exists(const QString& name) const;
    // replace: the connection exists and is ours; else it must be new.
    DialupChange write(const DialupEntry& entry, bool replace) const;
    DialupChange remove(const QString& name) const;

    QString peerPath(const QString& name) const;
    QString chatPath(const QString& name) const;
    // The files' texts.
    QString peerFileText(const DialupEntry& entry) const;
    static QString chatScriptText(const DialupEntry& entry);
    // Why write() would refuse the entry: empty when it is fine.
    DialupChange refusal(const DialupEntry& entry) const;

  private:
    DialupChange change(const QString& command, const QString& name, const QString& input) const;

    PeerFolders m_folders;
    Deskmate* m_ctx = nullptr;  // set when the helper writes
};

}  // namespace dm
