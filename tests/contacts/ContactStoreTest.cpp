/*
 * Checks the contact store on its own, without a modem. It covers IDs per location, deletion and
 * copying between SIM and PC, names containing quotes, groups, recipient resolution, the
 * number-to-name look-up, and the phone list and business card built from loaded contacts. Tests
 * load rows into clsWMContact or clsWMUserGrp with the Query…ToArray calls, change their parallel
 * field lists, and write them back with the …DB calls. ListRecorder stands in for the phone list
 * view so that the rows loaded into it can be compared.
 */
#include "StoreFixture.h"
#include "store/ContactLookup.h"
#include "store/clsWMUserGrp.h"

using namespace dm;

namespace {

// Keeps each added row's text and sub-items in matching positions. clearItems empties both lists,
// so a row added before loading shows whether the load clears the list first.
class ListRecorder : public PhoneListView {
  public:
    QStringList texts;
    QList<QStringList> subItems;
    void clearItems() override {
        texts.clear();
        subItems.clear();
    }
    void addItem(const QString& text, const QStringList& sub) override {
        texts.append(text);
        subItems.append(sub);
    }
};

}  // namespace

using ContactStore = StoreFixture;

// GetNextID returns one past the highest ID in the location. SIM IDs 1, 2 and 7 give 8, PC starts
// at 1 and reaches 3 after two stores, and neither location affects the other.
TEST_F(ContactStore, NextIdFollowsTheHighestOfTheLocation) {
    clsWMContact c(ctx);
    EXPECT_EQ(c.GetNextID(QStringLiteral("PC"), QStringLiteral("PC")), 1);
    for (const char* id : {"1", "2", "7"}) store(QStringLiteral("SIM"), QString::fromLatin1(id), "S", "1");
    EXPECT_EQ(c.GetNextID(QStringLiteral("SIM"), QStringLiteral("SIM")), 8);
    EXPECT_EQ(c.GetNextID(QStringLiteral("PC"), QStringLiteral("PC")), 1);
    store(QStringLiteral("PC"), QString(), QStringLiteral("A"), QStringLiteral("1"));
    store(QStringLiteral("PC"), QString(), QStringLiteral("B"), QStringLiteral("2"));
    EXPECT_EQ(c.GetNextID(QStringLiteral("PC"), QStringLiteral("PC")), 3);
}

// SIM and PC IDs are counted separately, so both contacts have ID 1, and deleting PC 1 must leave
// SIM 1 in place.
TEST_F(ContactStore, DeletingAPCContactLeavesTheSIMEntryWithTheSameId) {
    store(QStringLiteral("SIM"), QStringLiteral("1"), QStringLiteral("On SIM"), QStringLiteral("111"));
    store(QStringLiteral("PC"), QString(), QStringLiteral("On PC"), QStringLiteral("222"));
    clsWMContact c(ctx);
    ASSERT_TRUE(c.DeleteDB(QStringLiteral("PC"), QStringLiteral("1")));
    ASSERT_TRUE(c.QueryToArray(QStringLiteral("SIM")));
    EXPECT_EQ(c.ContactName, QStringList{QStringLiteral("On SIM")});
    ASSERT_TRUE(c.QueryToArray(QStringLiteral("PC")));
    EXPECT_EQ(c.count(), 0);
}

// The copy cannot keep PC ID 1 because SIM 1 is already taken, so the two SIM entries end up with
// different IDs.
TEST_F(ContactStore, APCContactCopiedToTheSIMTakesAFreeSIMId) {
    store(QStringLiteral("SIM"), QStringLiteral("1"), QStringLiteral("On SIM"), QStringLiteral("111"));
    store(QStringLiteral("PC"), QString(), QStringLiteral("On PC"), QStringLiteral("222"));  // PC ID 1
    clsWMContact pc(ctx);
    ASSERT_TRUE(pc.QueryToArray(QStringLiteral("PC")));
    ASSERT_TRUE(pc.PhoneRecInNewLoc(QStringLiteral("SIM")));
    clsWMContact sim(ctx);
    ASSERT_TRUE(sim.QueryToArray(QStringLiteral("SIM")));
    ASSERT_EQ(sim.count(), 2);
    EXPECT_NE(sim.ContactID[0], sim.ContactID[1]);
    // Deleting one SIM entry leaves the other.
    ASSERT_TRUE(sim.DeleteDB(QStringLiteral("SIM"), QStringLiteral("1")));
    ASSERT_TRUE(sim.QueryToArray(QStringLiteral("SIM")));
    EXPECT_EQ(sim.ContactName, QStringList{QStringLiteral("On PC")});
}

// The name holds apostrophes and SQL text, yet it is stored, listed, found by name and by trailing
// digits of its number, and resolved as a PC recipient exactly as given.
TEST_F(ContactStore, NamesWithApostrophesAreSavedAndFound) {
    const QString name = QStringLiteral("O'Brien'); DROP TABLE TblContact; --");
    store(QStringLiteral("PC"), QString(), name, QStringLiteral("+3531234567"));
    clsWMContact c(ctx);
    ASSERT_TRUE(c.QueryToArray(QStringLiteral("PC")));
    ASSERT_EQ(c.ContactName, QStringList{name});
    EXPECT_EQ(recipientKind(ctx, name), RecipientPCContact);
    EXPECT_EQ(recipientNumbers(ctx, name), QStringList{QStringLiteral("+3531234567")});
    EXPECT_EQ(pcContactIdByName(ctx, name), 1);
    EXPECT_EQ(GetNameByNumber(ctx, QStringLiteral("31234567")), name);

    c.ContactCompany[0] = QStringLiteral("Smith's & Sons");
    ASSERT_TRUE(c.UpdateDB(QStringLiteral("1"), QStringLiteral("PC")));
    ASSERT_TRUE(c.PhoneRecInNewLoc(QStringLiteral("SIM")));
    ASSERT_TRUE(c.PhoneRecInNewLoc(QStringLiteral("SIM")));  // already there: not added twice
    ASSERT_TRUE(c.QueryToArray(QStringLiteral("SIM")));
    ASSERT_EQ(c.count(), 1);
    EXPECT_EQ(c.ContactName[0], name);
    EXPECT_EQ(c.ContactCompany[0], QStringLiteral("Smith's & Sons"));

    clsWMUserGrp groups(ctx);
    groups.appendGroup(QString(), clsWMUserGrp::kUserGroup, QStringLiteral("Pat's friends"));
    ASSERT_TRUE(groups.InsertGroupDB());
    // Group names are compared with case, so a different capital is not a match.
    EXPECT_TRUE(groups.ChkGroupNameExist(clsWMUserGrp::kUserGroup, QStringLiteral("Pat's friends")));
    EXPECT_FALSE(groups.ChkGroupNameExist(clsWMUserGrp::kUserGroup, QStringLiteral("pat's friends")));
    EXPECT_EQ(prompter->shown().size(), 1);
}

// A number with spaces around and inside it counts as a number recipient and resolves to itself
// trimmed. Names resolve through SIM, PC or Outlook contacts, and an unknown name gives no
// numbers.
TEST_F(ContactStore, RecipientsByKind) {
    store(QStringLiteral("SIM"), QStringLiteral("3"), QStringLiteral("Ann"), QStringLiteral("111"));
    storeOutlook(QStringLiteral("Olga"), QStringLiteral("333"));
    EXPECT_EQ(recipientKind(ctx, QStringLiteral(" +65 1234 ")), RecipientNumber);
    EXPECT_EQ(recipientNumbers(ctx, QStringLiteral(" +651234 ")), QStringList{QStringLiteral("+651234")});
    EXPECT_EQ(recipientKind(ctx, QStringLiteral("Ann")), RecipientSIMContact);
    EXPECT_EQ(recipientNumbers(ctx, QStringLiteral("Olga")), QStringList{QStringLiteral("333")});
    EXPECT_EQ(recipientKind(ctx, QStringLiteral("Nobody")), RecipientUnknown);
    EXPECT_TRUE(recipientNumbers(ctx, QStringLiteral("Nobody")).isEmpty());
}

// Members are stored as ID plus location, so SIM 1 and PC 1 stay apart, and expanding the group
// yields both numbers.
TEST_F(ContactStore, AGroupExpandsToItsMembers) {
    store(QStringLiteral("SIM"), QStringLiteral("1"), QStringLiteral("Sim One"), QStringLiteral("111"));
    store(QStringLiteral("PC"), QString(), QStringLiteral("Pc One"), QStringLiteral("222"));
    store(QStringLiteral("PC"), QString(), QStringLiteral("Outsider"), QStringLiteral("333"));
    clsWMUserGrp groups(ctx);
    groups.appendGroup(QString(), clsWMUserGrp::kUserGroup, QStringLiteral("Team"));
    ASSERT_TRUE(groups.InsertGroupDB());
    ASSERT_TRUE(groups.QueryGroupToArray(clsWMUserGrp::kUserGroup));
    ASSERT_EQ(groups.groupCount(), 1);
    // SIM entry 1 and PC contact 1 share the number 1; the card tells them apart.
    groups.appendMember(QStringLiteral("1"), QStringLiteral("Sim One"), QStringLiteral("111"), QStringLiteral("SIM"));
    groups.appendMember(QStringLiteral("1"), QStringLiteral("Pc One"), QStringLiteral("222"), QStringLiteral("PC"));
    ASSERT_TRUE(groups.InsertUserListDB());
    ASSERT_TRUE(groups.InsertUserListDB());  // members already in the group are not added again

    EXPECT_EQ(recipientKind(ctx, QStringLiteral("Team")), RecipientGroup);
    QStringList numbers = recipientNumbers(ctx, QStringLiteral("Team"));
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("111"), QStringLiteral("222")}));

    // The members come back ordered by name.
    ASSERT_TRUE(groups.QueryUserListToArray(groups.GroupID[0]));
    EXPECT_EQ(groups.ContactName, (QStringList{QStringLiteral("Pc One"), QStringLiteral("Sim One")}));
    groups.ContactID.removeLast();  // drop "Sim One" again
    groups.ContactLoc.removeLast();
    // DeleteUserGrpDB removes the members still listed in ContactID and ContactLoc, so only Pc One
    // goes and Sim One stays.
    ASSERT_TRUE(groups.DeleteUserGrpDB());
    ASSERT_TRUE(groups.QueryUserListToArray(groups.GroupID[0]));
    EXPECT_EQ(groups.ContactName, QStringList{QStringLiteral("Sim One")});
}

// The three numbers share their last eight digits. For 91234567 the SIM entry wins the tie, while
// the full +6591234567 matches Outlook's number best. An unmatched number comes back trimmed, and
// a blank one gives an empty result.
TEST_F(ContactStore, NameByNumberRanksSIMThenPCThenOutlook) {
    storeOutlook(QStringLiteral("Outlook"), QStringLiteral("+6591234567"));
    store(QStringLiteral("PC"), QString(), QStringLiteral("PC"), QStringLiteral("91234567"));
    store(QStringLiteral("SIM"), QStringLiteral("1"), QStringLiteral("SIM"), QStringLiteral("091234567"));
    EXPECT_EQ(GetNameByNumber(ctx, QStringLiteral("91234567")), QStringLiteral("SIM"));  // tie of 8: SIM first
    EXPECT_EQ(GetNameByNumber(ctx, QStringLiteral("+6591234567")), QStringLiteral("Outlook"));
    EXPECT_EQ(GetNameByNumber(ctx, QStringLiteral(" 99999999 ")), QStringLiteral("99999999"));
    EXPECT_EQ(GetNameByNumber(ctx, QStringLiteral("  ")), QString());
    // A list's look-up gives the same names, asked twice or not.
    NamesByNumber names(ctx);
    for (const char* number : {"91234567", "+6591234567", " 99999999 ", "  ", "", "91234567"})
        EXPECT_EQ(names(QLatin1String(number)), GetNameByNumber(ctx, QLatin1String(number))) << number;

    // The look-up follows changes to the tables.
    clsWMContact c(ctx);
    // Deleting every SIM row and then adding a PC row show that the look-up keeps no old results.
    ASSERT_TRUE(c.DeleteDB(QStringLiteral("SIM")));
    EXPECT_EQ(GetNameByNumber(ctx, QStringLiteral("91234567")), QStringLiteral("PC"));
    store(QStringLiteral("PC"), QString(), QStringLiteral("Nine"), QStringLiteral("99999999"));
    EXPECT_EQ(GetNameByNumber(ctx, QStringLiteral("99999999")), QStringLiteral("Nine"));
}

// A row with no name takes the name of a contact with the same number, skipping the nameless SIM
// 4, or shows <Unknown>; a row with a name keeps it. The sub-items are number, location and ID,
// and the stale row is gone after the load.
TEST_F(ContactStore, ContactsWithoutANameShowTheMatchOrUnknown) {
    store(QStringLiteral("SIM"), QStringLiteral("4"), QString(), QStringLiteral("555"));  // nameless, listed first
    store(QStringLiteral("PC"), QString(), QStringLiteral("Bob"), QStringLiteral("555"));
    clsWMContact calls(ctx);
    calls.append({QStringLiteral("SIM"), QStringLiteral("1"), QString(), QStringLiteral("555")});
    calls.append({QStringLiteral("SIM"), QStringLiteral("2"), QString(), QStringLiteral("777")});
    calls.append({QStringLiteral("SIM"), QStringLiteral("3"), QStringLiteral("Carol"), QStringLiteral("777")});
    ListRecorder list;
    list.addItem(QStringLiteral("stale"), {});
    ASSERT_TRUE(calls.LoadToPhoneList(list, true));
    EXPECT_EQ(list.texts, (QStringList{QStringLiteral("Bob"), QStringLiteral("<Unknown>"), QStringLiteral("Carol")}));
    EXPECT_EQ(list.subItems[0], (QStringList{QStringLiteral("555"), QStringLiteral("SIM"), QStringLiteral("1")}));
}

TEST_F(ContactStore, BusinessCard) {
    // The labels come from gcolText, and the card is each label followed by its field and CR LF.
    ctx.gcolText.insert(QStringLiteral("SMS_BIZCARD_NAME"), QStringLiteral("N:"));
    ctx.gcolText.insert(QStringLiteral("SMS_BIZCARD_COMPANY_NAME"), QStringLiteral("C:"));
    ctx.gcolText.insert(QStringLiteral("SMS_BIZCARD_PHONE"), QStringLiteral("T:"));
    ctx.gcolText.insert(QStringLiteral("SMS_BIZCARD_OFFICE_FAX"), QStringLiteral("F:"));
    ctx.gcolText.insert(QStringLiteral("MBOX_BUSINESS_CARD_EXCEED_MAX_LEN"), QStringLiteral("Too long"));
    ctx.gcolText.insert(QStringLiteral("MBOX_CONTINUE_TO_SEND"), QStringLiteral("Send?"));

    // A SIM entry holds a single space where it has no field: the label still shows.
    clsWMContact sim(ctx);
    const QString blank = QStringLiteral(" ");
    sim.append({QStringLiteral("SIM"), QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("111"),
                QStringLiteral("129"), blank, blank, blank, blank, blank, QString(), QString()});
    EXPECT_TRUE(sim.FormatBusinessCard(true));
    EXPECT_TRUE(prompter->shown().isEmpty());
    EXPECT_TRUE(sim.strBusinessCard.startsWith(QStringLiteral("N:Ann\r\nC: \r\nT:111\r\n")));
    EXPECT_TRUE(sim.strBusinessCard.contains(QStringLiteral("F: \r\n")));

    clsWMContact pc(ctx);
    pc.append({QStringLiteral("PC"), QStringLiteral("1"), QStringLiteral("Bob"), QStringLiteral("222")});
    // A 500-character URL pushes the card past kMaxBusinessCardLen, so the card is cut to that
    // length. The preview shows an OK-only warning that includes the card, but still returns true.
    pc.ContactURL[0] = QString(500, u'w');
    EXPECT_TRUE(pc.FormatBusinessCard(false));  // the preview still shows
    EXPECT_EQ(pc.strBusinessCard.size(), clsWMContact::kMaxBusinessCardLen);
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_TRUE(prompter->shown()[0].text.startsWith(QStringLiteral("Too long\r\rBusiness Card Format:\r\rN:Bob")));
    EXPECT_EQ(prompter->shown()[0].style, Prompter::OkOnly);

    // The answers are queued for the next prompts: No makes the send return false, and Yes lets
    // the next send go through.
    prompter->answerMessage(Prompter::No);
    prompter->answerMessage(Prompter::Yes);
    EXPECT_FALSE(pc.FormatBusinessCard(true));
    EXPECT_TRUE(prompter->shown()[1].text.startsWith(QStringLiteral("Too long\rSend?\r\r")));
    EXPECT_EQ(prompter->shown()[1].style, Prompter::YesNo | Prompter::Question);
    EXPECT_TRUE(pc.FormatBusinessCard(true));
}
