#pragma once

#include "codec/Hex.h"
#include "gsm/Calls.h"
#include "gsm/GsmResponders.h"
#include "gsm/Phonebook.h"
#include "link/Modem.h"
#include "link/frmComms.h"
#include "modemsim/ModemLine.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/FakeComPort.h"
#include "platform/FakePrinter.h"
#include "platform/FakePrompter.h"
#include "platform/FakeSound.h"
#include "shell/PanelListModel.h"
#include "shell/frmPanel.h"
#include "sms/SmsFixture.h"
#include "store/DbSchema.h"
#include "store/DbUpgrade.h"
#include "store/SmsFolders.h"
#include "store/SmsStoredText.h"
#include "store/clsWMDBConnect.h"
#include "store/clsWMSetting.h"
#include "support/PrintQString.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace dm::test {

// A context as start-up leaves it for the panel: a temporary program folder with the texts and
// the ini file, a fresh database, the settings read (new-message and ring melodies on), a
// virtual clock, scripted prompts, sound and printer, and the simulated modem on COM1 found,
// its radio on and its SIM unlocked, with every service's response routines installed.
class PanelFixture : public StoreFixture {
  protected:
    PanelFixture() {
        ensureApp<QApplication>();
        for (const char* file : {"ch_texts.ombu", "TM4470.ini"})
            QFile::copy(QStringLiteral(DM_SOURCE_DIR "/data/") + QLatin1String(file),
                        ctx.programFolder + u'/' + QLatin1String(file));
        ctx.sound = sound;
        ctx.printer = printer;
        ctx.gclsSetting = std::make_shared<clsWMSetting>(ctx);
        ctx.gclsSetting->Query();
        ctx.gclsSetting->setStrNewSMSMelody(QStringLiteral("sms.wav"));
        ctx.gclsSetting->setIntNewSMSMelodyStat(1);
        ctx.gclsSetting->setStrNewCallMelody(QStringLiteral("ring.mid"));
        ctx.gclsSetting->setIntNewCallMelodyStat(1);
    }

    // The modem set up as `setup` says on COM1, then the panel loaded.
    void start() {
        simLine = std::make_shared<sim::ModemLine>(*clock, setup);
        factory->attach(1, simLine);
        connectPorts();
        ctx.gintCommPort = 1;
        makePanel();
    }
    // No modem on any port: start-up's state 1.
    void startWithoutModem() {
        connectPorts();
        ctx.gintModemState = 1;
        makePanel();
    }
    // Ticks the loading timer until the sequence ends.
    void load() {
        for (int tick = 0; tick < 50 && !panel->loadingDone(); ++tick) panel->Timer1_Timer();
        ASSERT_TRUE(panel->loadingDone());
    }
    // The same, then the message timer lists the SIM's messages.
    void loadToReady() {
        load();
        panel->tmr_SMS_Timer();
    }
    // What the event loop does when the modem speaks unasked: the receive events, until quiet.
    void pumpEvents(int rounds = 50) {
        for (int i = 0; i < rounds; ++i) {
            clock->advance(100);
            port().pumpReceiveEvent();
        }
    }

    // A message kept on the PC, its text stored as UCS2.
    void storeMessage(const QString& box, const QString& status, const QString& number, const QString& dateTime,
                      const QString& text) {
        QString hex;
        for (QChar c : text) hex += tz_hex4(c.unicode());
        EXPECT_EQ(ctx.db->ExecuteSQL(QStringLiteral("INSERT INTO TblSMS (SMSID, SMSLoc, SMSBoxType, SMSStatus, "
                                                    "SMSPhoneNo, SMSName, SMSDateTime, SMSText, SMSCardID, GroupID, "
                                                    "SMSLastUpdtDate) VALUES (?, 'PC', ?, ?, ?, '', ?, ?, '', 0, '')"),
                                     {sms_next_message_number(ctx), box, status, number, dateTime,
                                      smsStoredText(hex, QStringLiteral("08"), int(text.size()))}),
                  1);
    }
    // A column of the list shown, top to bottom.
    QStringList listColumn(int column) const {
        QStringList cells;
        for (int r = 0; r < panel->lvwModel->rowCount(); ++r) cells << panel->lvwModel->row(r).cells.value(column);
        return cells;
    }

    template <typename W>
    W* find(const char* name) const {
        W* w = panel->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    FakeComPort& port() const { return *static_cast<FakeComPort*>(ctx.comms->MSComm1(1)); }
    sim::Modem& modem() { return simLine->modem(); }
    // The command lines written to the modem, without their CR.
    QList<QByteArray> heard() const {
        QList<QByteArray> lines = port().written().split('\r');
        lines.removeAll(QByteArray());
        return lines;
    }
    QStringList shownMessages() const {
        QStringList texts;
        for (const auto& s : prompter->shown())
            if (s.kind == FakePrompter::Kind::Message) texts << s.text;
        return texts;
    }

    std::shared_ptr<FakeComPortFactory> factory = std::make_shared<FakeComPortFactory>(*clock);
    std::shared_ptr<FakeSound> sound = std::make_shared<FakeSound>();
    std::shared_ptr<FakePrinter> printer = std::make_shared<FakePrinter>();
    sim::ModemSetup setup = sim::defaultSetup();
    std::shared_ptr<sim::ModemLine> simLine;
    std::unique_ptr<frmPanel> panel;
    int ended = 0;

    void makePanel() {
        panel = std::make_unique<frmPanel>(ctx);
        panel->endProgram = [this] { ++ended; };
        panel->Form_Load();
    }

  private:
    void connectPorts() {
        ctx.ports = factory;
        ctx.comms = std::make_shared<frmComms>(ctx);
        ctx.comms->Form_load();
        installGsmResponders(ctx);
        installCallResponders(ctx);
        installPhonebookResponders(ctx);
        Modem(ctx).connectReceiveEvent();
    }
};

}  // namespace dm::test
