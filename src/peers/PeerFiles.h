#pragma once

#include <QString>
#include <QStringList>

namespace dm {

// Where pppd's connections live: a peer file in `peers` and its chat script under the same name
// in `chat`. `dialledChat` is the chat folder as pppd will see it: the system's even when the
// files are written under a test's root folder.
struct PeerFolders {
    QString peers;
    QString chat;
    QString dialledChat = chat;

    // The system's folders, under root ("" for /).
    static PeerFolders system(const QString& root = QString());
};

// The first line of every file we write; nothing without it is ever changed or deleted.
QString peerHeader(const QString& name);

// A name that can only ever name a file inside the folders, and that TM4470.ini can key: not
// empty, at most 64 characters, no "/", "\", "..", blanks, quotes, control characters or
// "=", ";", "[", "]", and not starting with "-" or ".".
bool isValidConnectionName(const QString& name);

// The peer file's line that runs the connection's chat script.
QString connectLine(const PeerFolders& folders, const QString& name);

// Why a line may not stand in the connection's peer file or chat script: empty when it may, else
// the reason. The peer file takes comments, the modem's device and speed, our connect line, a
// login, and options that only shape the link (no option that names a program or another file).
QString peerLineRefusal(const PeerFolders& folders, const QString& name, const QString& line);
QString chatLineRefusal(const QString& line);

// The helper's input: the peer file's lines, the separator line, the chat script's lines.
inline constexpr char kChatSeparator[] = "%chat";

// Creates, replaces and deletes one connection's two files. Both files must start with our
// header and pass the line checks; an existing file is changed only when it carries our header.
// Files are written whole (a new file renamed over the old) and, with `group` given, owned by
// root and that group, readable by the group and nobody else.
class PeerFiles {
  public:
    enum class Result { Done = 0, Refused = 1, NotOurs = 2, Failed = 3 };

    explicit PeerFiles(PeerFolders folders, QString group = QString())
        : m_folders(std::move(folders)), m_group(std::move(group)) {}

    // replace: the connection must exist and be ours; else it must not exist.
    Result write(const QString& name, const QString& peerText, const QString& chatText, bool replace);
    // Both files of the connection; the peer file must be ours.
    Result remove(const QString& name);
    // Splits the helper's input into the two texts; false without the separator line.
    static bool splitInput(const QString& input, QString& peerText, QString& chatText);

    // Whether the file exists as a regular file (not a link) starting with our header line.
    bool isOurs(const QString& path, const QString& name) const;
    QString peerPath(const QString& name) const;
    QString chatPath(const QString& name) const;
    // What went wrong last, for the user.
    const QString& error() const { return m_error; }

  private:
    Result refuse(Result result, const QString& why);
    bool writeFile(const QString& path, const QString& text);

    PeerFolders m_folders;
    QString m_group;
    QString m_error;
};

}  // namespace dm
