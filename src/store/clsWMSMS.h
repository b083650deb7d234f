#pragma once

#include "SMSRecord.h"
#include "codec/Concat.h"
#include "platform/Deskmate.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace dm {

// One row of a message list view, without the widget: the panel puts these into lvwDetail.
struct SMSListItem {
    QString statusText;  // localised status
    QString party;       // name from the phonebook, else the number
    QString dateTime;
    QString message;  // first line of the (joined) text
    QString index;    // message number
    QString loc;
    bool bold = false;  // unread
};

// One list of messages: a SIM box held in memory, or a PC box or folder read from tblSMS.
// Entry k of the list is message k; a concatenated SIM message keeps one entry per stored part.
class clsWMSMS {
  public:
    explicit clsWMSMS(Deskmate& ctx) : m_ctx(ctx) {}

    void InitClass() { m_records.clear(); }
    // Rows for every message whose joined text is not empty; the items are appended, or
    // replace the given ones when clear is set.
    bool LoadToSMSList(QList<SMSListItem>& items, bool clear) const;
    void DeleteSMSArray() { m_records.clear(); }
    bool ChgStatusSMSToRead(const QString& id, int16_t& index);
    bool QueryToArray(const QString& box);
    bool DeleteDB(const QString& id, const QString& location);
    bool UpdateDB(const SMSRecord& record);
    bool InsertDB(const SMSRecord& record);
    int32_t GetNextID(const QString& location);
    QString GetSMSText(const QString& id);
    QString GetSMSTextDB(const QString& box, const QString& id);
    QString GetSMSLanguage(const QString& id);
    QStringList GetSMSIds(const QString& id) const;
    int16_t NoOfSMS() const { return static_cast<int16_t>(m_records.size()); }
    bool DeleteSMS(const QString& id);
    // Position of the message in the list, -1 when it is not there.
    int16_t GetLocalIndex(const QString& id) const;

    void append(const SMSRecord& record) { m_records.append(record); }
    const QList<SMSRecord>& records() const { return m_records; }
    // The whole text of entry k: its own for a single message, all parts for part 1 of a
    // concatenated message, empty for a later part (shown through its part 1).
    QString JoinedText(int k) const;

  private:
    QList<StoredPart> storedParts() const;
    // Reports a database error, shows the text of textKey when given, and returns false.
    bool dbFailed(const QString& routine, const QString& textKey = {});

    Deskmate& m_ctx;
    QList<SMSRecord> m_records;
};

}  // namespace dm
