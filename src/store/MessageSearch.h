#pragma once

#include "platform/Deskmate.h"

#include <QList>
#include <QSet>
#include <QString>

namespace dm {

// One message of any box or folder, SIM or PC, with its whole decoded text and the name its
// number has in the phonebooks.
struct MessageEntry {
    QString box;  // "IBX", "OBX", "DFT" or "F" + folder number
    QString loc;  // "SIM" or "PC"
    QString id;
    QString status;
    QString number;
    QString name;
    QString dateTime;
    QString text;
    // The list rows of a message are keyed by location and number.
    QString key() const { return loc + u':' + id; }
};

// Every message the program keeps: the SIM's boxes as last listed and every row of tblSMS.
// A concatenated SIM message is one entry with its joined text.
QList<MessageEntry> allMessageEntries(Deskmate& ctx);

// Finds messages by contact, number and text. The texts are case-folded once when the entries
// are set, so that each keystroke of a search only scans them. Every word of a query must
// occur; a word that is a telephone number also finds the other forms of that number.
class MessageSearch {
  public:
    void setEntries(QList<MessageEntry> entries);
    const QList<MessageEntry>& entries() const { return m_entries; }
    // Positions in entries() of the matches, in entry order; only the box's when box is given.
    QList<int> find(const QString& query, const QString& box = {}) const;
    // The keys of find()'s matches.
    QSet<QString> findKeys(const QString& query, const QString& box = {}) const;

    // Whether a contact or message of the phonebooks or conversations answers the query, by
    // the rules of find().
    static bool matches(const QString& query, const QString& name, const QString& number, const QString& text = {});

  private:
    QList<MessageEntry> m_entries;
    QList<QString> m_folded;  // name, number and text of each entry, case-folded
};

}  // namespace dm
