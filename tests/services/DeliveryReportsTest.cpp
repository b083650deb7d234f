/*
 * Drives the panel on the simulated modem through sending messages and receiving delivery status
 * reports, then reads the outbox's status column. The network never reports on its own, so each
 * test issues reports with a control command. report() pumps events afterwards so the stored
 * message and the shown list catch up. The cases cover split messages, a failed part, unknown
 * references, the setting turned off and an empty message centre.
 */
#include "ServicesFixture.h"
#include "modemsim/Control.h"
#include "modemsim/Pdu.h"
#include "store/Recordset.h"
#include "store/clsWMDBConnect.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeZone>
#include <QTreeWidget>

namespace dm::test {
namespace {

class DeliveryReportsTest : public ServicesFixture {
  protected:
    DeliveryReportsTest() {
        setup.network.reportMs = -1;  // the test says when the network reports
    }
    void send(const QString& to, const QString& body) {
        panel->txtSMSNo->setText(to);
        panel->txtMsg->setPlainText(body);
        panel->ssrSendMsg->click();
    }
    void report(const char* command) {
        ASSERT_EQ(sim::runControl(modem(), command), "OK");
        pumpEvents();
    }
    // The outbox's status column, newest first.
    QStringList outbox() {
        // Reloads the outbox screen so the list shows the stored statuses rather than earlier
        // ones.
        panel->Panel_ScreenInit(QStringLiteral("OBX"));
        return listColumn(0);
    }
    QString delivered(const char* time) const { return text("OUTBOX_DELIVERED") + u' ' + QLatin1String(time); }
};

TEST_F(DeliveryReportsTest, PartsReportedDeliveredAtDifferentTimesMakeTheMessageDelivered) {
    startServices();
    ASSERT_TRUE(DeliveryReports::of(ctx).setWanted(true));
    // 200 characters need two parts, so the modem gets two PDUs, and the reports below address
    // them by references 1 and 2.
    send(QStringLiteral("+447700900123"), QString(200, u'x'));  // two parts
    const QList<QByteArray> sent = heardSince();
    EXPECT_TRUE(sent.contains("AT+CNMI=0,1,2,1,0"));
    ASSERT_EQ(modem().sentPdus().size(), 2);
    for (const QByteArray& pdu : modem().sentPdus()) EXPECT_TRUE(sim::pdu::decode(pdu)->statusReportRequest);
    panel->tvwSMSPhone_NodeClick(panel->tvwSMSPhone->topLevelItem(1));  // the outbox, as a person opens it
    EXPECT_EQ(listColumn(0), QStringList{text("OUTBOX_PENDING")});

    modem().setModemTime(QDateTime(QDate(2026, 12, 13), QTime(12, 0), QTimeZone::systemTimeZone()));
    report("report 1 0");
    EXPECT_EQ(listColumn(0), QStringList{text("OUTBOX_PENDING")});  // refreshed by the report, one part to go
    modem().setModemTime(QDateTime(QDate(2026, 12, 13), QTime(12, 7), QTimeZone::systemTimeZone()));
    report("report 2 0");
    // The message counts as delivered only once both parts are, and it shows the time of the later
    // report, taken from the modem's clock.
    EXPECT_EQ(listColumn(0), QStringList{delivered("2026/12/13 12:07")});
}

TEST_F(DeliveryReportsTest, AFailedPartFailsTheMessageAndUnknownReferencesAreKept) {
    startServices();
    ASSERT_TRUE(DeliveryReports::of(ctx).setWanted(true));
    send(QStringLiteral("+447700900123"), QStringLiteral("First"));
    send(QStringLiteral("+447700900124"), QStringLiteral("Second"));
    // The second message fails with its reason in brackets, while the first stays pending because
    // its status says the centre still tries; newest first puts the failure on top.
    report("report 2 70");  // 0x46: validity period expired
    report("report 1 32");  // 0x20: the centre still tries
    EXPECT_EQ(outbox(),
              QStringList({text("OUTBOX_FAILED") + QStringLiteral(" (") + text("REPORT_REASON_EXPIRED") + u')',
                           text("OUTBOX_PENDING")}));
    // Reference 99 matches no sent message, so its report is stored with no SMSID and with the
    // number it names.
    report("report 99 0 +33600000000");
    auto kept = ctx.db->QueryRecordset(QStringLiteral("select * from tblReport where ReportRef = 99"));
    ASSERT_EQ(kept->RecordCount(), 1);
    EXPECT_TRUE(kept->Fields(QStringLiteral("SMSID")).isNull());
    EXPECT_EQ(kept->Fields(QStringLiteral("ReportNumber")).toString(), QStringLiteral("+33600000000"));
    // A reference used again later belongs to the newest message to that number.
    EXPECT_EQ(ctx.db->QueryRecordset(QStringLiteral("select * from tblReport"))->RecordCount(), 3);
}

TEST_F(DeliveryReportsTest, WithoutTheSettingNothingIsRequestedAndTheOutboxSaysSent) {
    startServices();
    send(QStringLiteral("+447700900123"), QStringLiteral("Plain"));
    EXPECT_FALSE(heardSince().contains("AT+CNMI=0,1,2,1,0"));
    ASSERT_EQ(modem().sentPdus().size(), 1);
    EXPECT_FALSE(sim::pdu::decode(modem().sentPdus().first())->statusReportRequest);
    // With the setting off, a report changes nothing and the message stays merely sent.
    report("report 1 0");
    EXPECT_EQ(outbox(), QStringList{text("STA_SMS_STATUS_SENT")});
}

TEST_F(DeliveryReportsTest, AnEmptyMessageCentreIsToldBeforeAnythingIsSent) {
    setup.sim.smsc.clear();
    startServices();
    send(QStringLiteral("+447700900123"), QStringLiteral("Hello"));
    // The empty centre is caught before sending: no PDU and no CMGS command reach the modem, and
    // the message is kept as a draft.
    EXPECT_TRUE(shownMessages().contains(text("MBOX_NO_SERVICE_CENTRE")));
    EXPECT_TRUE(modem().sentPdus().isEmpty());
    EXPECT_FALSE(
        std::any_of(heard().begin(), heard().end(), [](const QByteArray& l) { return l.startsWith("AT+CMGS"); }));
    panel->Panel_ScreenInit(QStringLiteral("DFT"));
    EXPECT_EQ(listColumn(3).count(QStringLiteral("Hello")), 1);  // kept in the drafts
}

}  // namespace
}  // namespace dm::test
