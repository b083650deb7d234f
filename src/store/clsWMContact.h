#pragma once

#include "ContactViews.h"
#include "platform/Deskmate.h"

#include <QString>
#include <QStringList>

namespace dm {

// "SIM" for the SIM location, "PC" for anything else: the card half of a contact's key.
QString Global_GetCardID(const QString& location);

// One contact as a position of the columns of clsWMContact.
struct ContactRecord {
    QString loc{};
    QString id{};
    QString name{};
    QString number{};
    QString numberType{};
    QString company{};
    QString officeTel{};
    QString officeFax{};
    QString mobile{};
    QString homeTel{};
    QString email{};
    QString url{};
};

// A list of contacts held column by column, moved to and from TblContact.
class clsWMContact {
  public:
    explicit clsWMContact(Deskmate& ctx) : m_ctx(ctx) {}

    QStringList ContactLoc;
    QStringList ContactID;
    QStringList ContactCardID;
    QStringList ContactName;
    QStringList ContactNo;
    QStringList ContactNoType;
    QStringList ContactCompany;
    QStringList ContactOffTel;
    QStringList ContactOffFax;
    QStringList ContactMobileNo;
    QStringList ContactHomeTel;
    QStringList ContactEmail;
    QStringList ContactURL;
    QStringList ContactTimeStamp;
    QStringList ContactLastUpdtDate;
    QString strBusinessCard;

    static constexpr int kMaxBusinessCardLen = 459;

    int count() const { return int(ContactID.size()); }
    // Appends a position; the card follows from the location.
    void append(const ContactRecord& contact);
    ContactRecord at(int i) const;

    void InitClass();
    bool LoadToPhoneList(PhoneListView& list, bool clear);
    bool DeletePhoneArray(const QString& contactID);
    // Every contact of the location when contactID is empty.
    bool DeleteDB(const QString& location, const QString& contactID = QString());
    bool DeleteUserListDB(const QString& location, const QString& contactID);
    bool UpdateDB(const QString& contactID, const QString& location);
    bool InsertDB();
    // DeleteDB of every contact of the location, then InsertDB, as one change: a failed insert
    // leaves the old rows in place.
    bool ReplaceDB(const QString& location);
    bool QueryToArray(const QString& location);
    bool ShowBusinessCard(const QString& contactID, const QString& location, BusinessCardView& view);
    // MAX(ContactID) + 1 for the location and card, 1 when there is none; 0 after an error.
    int GetNextID(const QString& location, const QString& card);
    // Builds strBusinessCard from the first position. With `send`, a card over the limit asks
    // whether to send the shortened card; false means do not send.
    bool FormatBusinessCard(bool send);
    bool PhoneRecInNewLoc(const QString& newLoc);

  private:
    bool fail(const QString& routine, const QString& messageKey = QString());
    bool insertRow(const ContactRecord& contact, const QString& location, int id);

    Deskmate& m_ctx;
};

}  // namespace dm
