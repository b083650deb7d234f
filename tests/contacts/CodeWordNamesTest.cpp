#include "ModemFixture.h"
#include "gsm/ModemSMS.h"

using namespace dm;

using CodeWordNames = ModemFixture;

// Names as any phone can write them onto the SIM: the words of the modem's codes in a name are
// text of the phonebook, never a new message, a ring or a waiting call, however the reply is cut.
TEST_F(CodeWordNames, ContactsNamedLikeCodesAreReadWholeAndNothingElseHappens) {
    sim::Phonebook& sm = setup.sim.phonebooks[QStringLiteral("SM")];
    sm.size = 20;
    sm.entries[1] = {QStringLiteral("0611111111"), 129, QStringLiteral("Anna")};
    sm.entries[2] = {QStringLiteral("4915112345678"), 145, QStringLiteral("+CMTI: Bob")};
    sm.entries[3] = {QStringLiteral("0622222222"), 129, QStringLiteral("+CRING: VOICE")};
    sm.entries[4] = {QStringLiteral("0633333333"), 129, QStringLiteral("Bob +CCWA: 1")};
    sm.entries[5] = {QStringLiteral("0644444444"), 129, QStringLiteral("RING")};
    for (int chunk : {0, 7}) {
        SCOPED_TRACE(chunk);
        start();
        ModemSMS::of(ctx);
        modem().setChunking(chunk);
        ctx.gblnSIMPhoneBookLoaded = false;
        const qsizetype before = written().size();
        ASSERT_TRUE(Phonebook(ctx).Global_ReloadSIMPhoneBook());
        const clsWMContact& sim = *ctx.gclsSIMContact;
        ASSERT_EQ(sim.count(), 5);
        EXPECT_EQ(sim.ContactName[1], QStringLiteral("+CMTI: Bob"));
        EXPECT_EQ(sim.ContactNo[1], QStringLiteral("+4915112345678"));
        EXPECT_EQ(sim.ContactName[2], QStringLiteral("+CRING: VOICE"));
        EXPECT_EQ(sim.ContactName[3], QStringLiteral("Bob +CCWA: 1"));
        EXPECT_EQ(sim.ContactName[4], QStringLiteral("RING"));
        EXPECT_EQ(written().mid(before),
                  QStringLiteral("AT+CPBS=\"LD\";+CPBR=?;+CPBS=\"RC\";+CPBR=?;+CPBS=\"MC\";+CPBR=?;+CPBS=\"SM\";"
                                 "+CPBR=?\rAT+CPBR=1,20\r"));
        EXPECT_TRUE(sound->commands().isEmpty());
        EXPECT_EQ(ctx.gclsModem->strSendCmdHdr, QString());
        EXPECT_TRUE(ctx.gclsModem->calls().isEmpty());
    }
}
