/*
 * Tests four things: reading vCards with readVCards, turning a card into a ContactRecord with
 * toContact, writing records with writeVCards, and the plain contact text file handled by
 * parseContactFile and contactFileLine. The writer test reads its own output back, so both
 * directions are checked against each other.
 */
#include "store/ContactFile.h"
#include "store/VCard.h"
#include "support/PrintQString.h"

#include <gtest/gtest.h>

using namespace dm;

TEST(VCardReader, ReadsCardsOfPhonesAndAddressBooks) {
    // A phone's 2.1 export: bare types, a quoted-printable UTF-8 name with a soft line break,
    // and a desktop address book's 3.0 card: folded lines, escapes, an item group, no FN.
    const QString file = QString::fromUtf8(
        "BEGIN:VCARD\r\nVERSION:2.1\r\n"
        "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E7=8E=8B;=E5=B0=8F=\r\n=E6=98=8E;;;\r\n"
        "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E7=8E=8B=E5=B0=8F=E6=98=8E\r\n"
        "TEL;HOME:0311\r\nTEL;WORK;VOICE:0322\r\nTEL;CELL:+8613900\r\nEND:VCARD\r\n"
        "begin:vcard\nversion:3.0\nN:O'Brien;Seán;;;\n"
        "TEL;TYPE=HOME:+353 1 555\nitem1.TEL;TYPE=WORK,VOICE:+353\n  1 666\n"
        "TEL;TYPE=WORK,FAX:+353 1 777\nORG:Brien\\, Sons;Sales\nEMAIL;TYPE=INTERNET:s@example.ie\n"
        "NOTE:a\\, b\\nc\nend:vcard\n"
        "BEGIN:VCARD\nVERSION:3.0\nFN:Tan\\, Ah Kow\nTEL;TYPE=HOME:1\nTEL;TYPE=HOME,PREF:2\nEND:VCARD\n");
    // Cards are split on BEGIN and END regardless of case, with CRLF or LF line ends.
    const QList<VCard> cards = readVCards(file);
    ASSERT_EQ(cards.size(), 3);
    // The quoted-printable UTF-8 name is decoded across the soft line break.
    EXPECT_EQ(cards[0].displayName(), QString::fromUtf8("王小明"));
    EXPECT_EQ(cards[0].givenName, QString::fromUtf8("小明"));
    // The CELL number is the main one; HOME and WORK fill the home and office fields.
    EXPECT_EQ(cards[0].mainNumber(), QStringLiteral("+8613900"));
    EXPECT_EQ(cards[0].toContact().homeTel, QStringLiteral("0311"));
    EXPECT_EQ(cards[0].toContact().officeTel, QStringLiteral("0322"));

    EXPECT_EQ(cards[1].displayName(), QString::fromUtf8("Seán O'Brien"));
    EXPECT_EQ(cards[1].mainNumber(), QStringLiteral("+353 1 666"));  // work before home
    const ContactRecord c = cards[1].toContact();
    EXPECT_EQ(c.officeFax, QStringLiteral("+353 1 777"));
    // The escaped comma is unescaped, and only the first ORG part becomes the company.
    EXPECT_EQ(c.company, QStringLiteral("Brien, Sons"));
    EXPECT_EQ(c.email, QStringLiteral("s@example.ie"));
    EXPECT_EQ(c.numberType, QStringLiteral("145"));

    // With no N, the display name comes from FN, unescaped.
    EXPECT_EQ(cards[2].displayName(), QStringLiteral("Tan, Ah Kow"));
    EXPECT_EQ(cards[2].mainNumber(), QStringLiteral("2"));  // the preferred one of its type
}

TEST(VCardWriter, FoldsLongLinesWithoutCuttingCharactersAndReadsBackTheSame) {
    ContactRecord c{QStringLiteral("PC"), QStringLiteral("1"),
                    QString::fromUtf8("李; 四, \\ 長い名前の連絡先です長い名前の連絡先です"),
                    QStringLiteral("+8612345")};
    c.mobile = QStringLiteral("139");
    c.officeFax = QStringLiteral("0755");
    c.company = QStringLiteral("Acme");
    const QString text = writeVCards({c, {QStringLiteral("PC"), QStringLiteral("2"), QStringLiteral("Bo"), "5"}});
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        EXPECT_LE(line.toUtf8().size(), 75) << line.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\n")));
    const QList<VCard> cards = readVCards(text);
    ASSERT_EQ(cards.size(), 2);
    const ContactRecord back = cards[0].toContact();
    EXPECT_EQ(back.name, c.name);
    EXPECT_EQ(back.number, c.number);
    EXPECT_EQ(back.mobile, c.mobile);
    EXPECT_EQ(back.officeFax, c.officeFax);
    EXPECT_EQ(back.company, c.company);
    EXPECT_EQ(cards[1].toContact().name, QStringLiteral("Bo"));
}

TEST(ContactTextFile, SplitsAtTheLastCommaAndSkipsAtLines) {
    const auto entries =
        parseContactFile(QStringLiteral("Tan, Ah Kow,+6512\r\n@group,1\r\nO'Neil,  555 \r\nno number\r\n"));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].contact.name, QStringLiteral("Tan, Ah Kow"));
    EXPECT_EQ(entries[0].contact.number, QStringLiteral("+6512"));
    EXPECT_EQ(entries[1].line, 3);
    EXPECT_EQ(entries[1].contact.name, QStringLiteral("O'Neil"));
    EXPECT_EQ(entries[1].contact.number, QStringLiteral("555"));
    // A line with no comma gives an entry with an empty number.
    EXPECT_EQ(entries[2].contact.number, QString());
    EXPECT_EQ(contactFileLine(QStringLiteral("A,B"), QStringLiteral("1")), QStringLiteral("A,B,1\r\n"));
}
