#include "clsWMSMS.h"

#include "platform/LibFunction.h"

namespace dm {

namespace {
// Every part's text starts with seven characters standing for its header: the header septets
// of a 7-bit part, "0000000" in front of a UCS2 part.
constexpr int kPartHeaderChars = 7;
}  // namespace

std::optional<SMSConcatHeader> smsConcatHeader(const QString& raw) {
    if (raw.size() < 12) return std::nullopt;
    bool ok[5] = {};
    const int length = raw.mid(0, 2).toInt(&ok[0], 16);
    const int element = raw.mid(2, 2).toInt(&ok[1], 16);
    SMSConcatHeader h{raw.mid(6, 2).toInt(&ok[2], 16), raw.mid(8, 2).toInt(&ok[3], 16),
                      raw.mid(10, 2).toInt(&ok[4], 16)};
    for (bool b : ok)
        if (!b) return std::nullopt;
    if (length != 5 || element != 0 || h.part < 1 || h.parts < 1 || h.part > h.parts) return std::nullopt;
    return h;
}

int16_t clsWMSMS::GetLocalIndex(const QString& id) const {
    for (int k = 0; k < m_records.size(); ++k)
        if (m_records[k].SMSid == id) return static_cast<int16_t>(k);
    return -1;
}

int clsWMSMS::findPart(const QString& phoneNo, int reference, int part) const {
    for (int k = 0; k < m_records.size(); ++k) {
        if (m_records[k].SMSPhoneNo != phoneNo) continue;
        auto h = smsConcatHeader(m_records[k].SMSRawdata);
        if (h && h->reference == reference && h->part == part) return k;
    }
    return -1;
}

QString clsWMSMS::JoinedText(int k) const {
    const SMSRecord& r = m_records[k];
    auto h = smsConcatHeader(r.SMSRawdata);
    if (!h) return r.SMSText;
    if (h->part != 1) return {};
    QString text = r.SMSText.mid(kPartHeaderChars);
    for (int p = 2; p <= h->parts; ++p) {
        const int j = findPart(r.SMSPhoneNo, h->reference, p);
        if (j >= 0) text += m_records[j].SMSText.mid(kPartHeaderChars);
    }
    return text;
}

QStringList clsWMSMS::GetSMSIds(const QString& id) const {
    QStringList ids{id};
    const int k = GetLocalIndex(id);
    if (k < 0) return ids;
    const SMSRecord& r = m_records[k];
    auto h = smsConcatHeader(r.SMSRawdata);
    if (!h || h->part != 1) return ids;
    for (int p = 2; p <= h->parts; ++p) {
        const int j = findPart(r.SMSPhoneNo, h->reference, p);
        if (j >= 0) ids << m_records[j].SMSid;
    }
    return ids;
}

bool clsWMSMS::LoadToSMSList(QList<SMSListItem>& items, bool clear) const {
    if (clear) items.clear();
    for (int k = 0; k < m_records.size(); ++k) {
        const QString joined = JoinedText(k);
        if (joined.isEmpty()) continue;
        const SMSRecord& r = m_records[k];
        SMSListItem item;
        item.statusText = Get_Text(m_ctx, smsStatusTextKey(r.SMSStatus));
        item.party = r.SMSName.isEmpty() ? r.SMSPhoneNo : r.SMSName;
        item.dateTime = r.SMSDateTime;
        // A joined message shows the start of its whole text, not of its first part.
        item.message = joined == r.SMSText ? r.SMSDispText : smsFirstLine(joined);
        item.index = r.SMSid;
        item.loc = r.SMSLoc;
        item.bold = r.SMSStatus == QLatin1String("REC UNREAD");
        items.append(item);
    }
    return true;
}

bool clsWMSMS::ChgStatusSMSToRead(const QString& id, int16_t& index) {
    index = GetLocalIndex(id);
    if (index < 0) return false;
    SMSRecord& r = m_records[index];
    if (r.SMSStatus == QLatin1String("REC UNREAD")) r.SMSStatus = QStringLiteral("REC READ");
    return true;
}

bool clsWMSMS::DeleteSMS(const QString& id) {
    const int k = GetLocalIndex(id);
    if (k < 0) return false;
    m_records.removeAt(k);
    return true;
}

}  // namespace dm
