/*
 * Checks the contact save window (frmContactSave) in both its PC and SIM variants: exporting
 * contacts to a text file, importing a text file into the SIM or PC phonebook, and a round trip of
 * a large PC phonebook through text and vCard files. The fixture helpers write and read files in
 * the test folder and run an import to the end. The SIM import is driven by a timer, so importFile
 * advances the fake clock itself and calls the timer handler until the timer stops. writeTimes
 * reads the event log to find when each SIM write was sent, so the pacing of the writes can be
 * checked.
 */
#include "PhonebookFixture.h"
#include "windows/phonebook/frmContactSave.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

using namespace dm;
using namespace dm::test;

class ContactSave : public PhonebookFixture {
  protected:
    // Every file a test uses lives in the fixture's temporary folder.
    QString file(const char* name) const { return dir.filePath(QLatin1String(name)); }
    void write(const QString& path, const QString& text) {
        QFile f(path);
        // ASSERT in a void helper only ends the helper, so a failed open records a failure while
        // the calling test goes on with no file written.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QString read(const QString& path) {
        QFile f(path);
        // A missing or unreadable file reads as an empty string, so a comparison against expected
        // text fails instead of crashing.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The path is set and the import option chosen before OK, because OK acts on whichever option
    // is checked.
    void importFile(frmContactSave::Variant variant, const QString& path) {
        frmContactSave w(ctx, variant);
        w.txtPath->setText(path);
        w.optImport->setChecked(true);
        w.cmdOK_Click();
        // The SIM import runs on its timer; the event loop would wait out each interval.
        while (w.tmrImport.isActive()) {
            // Moving the fake clock forward by one interval before each tick keeps the virtual
            // times in the event log in step with the timer's pacing.
            clock->advance(w.tmrImport.interval());
            w.tmrImport_Timer();
        }
        // An import that ends early still counts as accepted; the tests look at the messages and
        // phonebooks to see what happened.
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    // The virtual seconds at which each SIM write went out, from the event trace.
    QList<qint64> writeTimes() {
        QList<qint64> times;
        static const QRegularExpression line(
            QStringLiteral("(\\d\\d):(\\d\\d):(\\d\\d) : CPBW__send_cmd : AT\\+CPBW="));
        for (auto m = line.globalMatch(read(ctx.programFolder + QStringLiteral("/deskmate.event"))); m.hasNext();) {
            const auto hit = m.next();
            // Converts the HH:MM:SS stamp to seconds of the day. For example, 01:02:03 gives 3600
            // + 120 + 3 = 3723.
            times << hit.captured(1).toInt() * 3600 + hit.captured(2).toInt() * 60 + hit.captured(3).toInt();
        }
        return times;
    }
    // Milliseconds are divided by 1000 so the result is in the same seconds-of-day unit as
    // writeTimes.
    qint64 nowOfDay() const { return clock->now().time().msecsSinceStartOfDay() / 1000; }
};

TEST_F(ContactSave, ExportsAppendToTheFileAndAnEmptyPathIsRefused) {
    start();
    frmContactSave w(ctx, frmContactSave::Variant::PC);
    // The PC variant identifies itself as frmContactSave2; the window test below expects this name
    // from the modal hook.
    EXPECT_EQ(w.objectName(), QStringLiteral("frmContactSave2"));
    w.setContacts({{QStringLiteral("PC"), "1", QStringLiteral("Tan, Ah Kow"), QStringLiteral("+6512")},
                   {QStringLiteral("PC"), "2", QString::fromUtf8("李四"), QStringLiteral("139")}});
    // With the path still empty, OK only shows the "choose a file" message and writes nothing.
    w.cmdOK_Click();
    EXPECT_EQ(shownMessages(), QStringList{text("FRMBROWSE_strMsg_file")});
    prompter->answerFile(file("out.txt"));
    w.cmdBrowse_Click();
    EXPECT_EQ(w.txtPath->text(), file("out.txt"));
    w.cmdOK_Click();
    // Each OK appends one copy rather than replacing the file, so two clicks leave the two
    // contacts twice. Each line is name, comma, number, CRLF, and a comma inside the name is
    // written as it stands.
    w.cmdOK_Click();
    const QString once = QString::fromUtf8("Tan, Ah Kow,+6512\r\n李四,139\r\n");
    EXPECT_EQ(read(file("out.txt")), once + once);
    EXPECT_EQ(shownMessages().last(), text("CONTACTS_EXPORT_COMPLETED"));
}

TEST_F(ContactSave, ASimImportThatDoesNotFitWritesNothingAndTellsTheFreeLocations) {
    simEntry(1, QStringLiteral("Old"), QStringLiteral("1"));
    start();
    ASSERT_TRUE(Phonebook(ctx).Global_ReloadSIMPhoneBook());
    QString lines;
    for (int i = 0; i < 10; ++i) lines += QStringLiteral("N%1,55%1\r\n").arg(i);
    write(file("in.txt"), lines);
    importFile(frmContactSave::Variant::SIM, file("in.txt"));
    // With one entry already on the SIM, the fixture's phonebook has nine free locations. Ten
    // lines do not fit, so the whole import is refused in one message that reports the nine free
    // locations.
    EXPECT_EQ(shownMessages(),
              QStringList{text("PHONEBOOK_FULL") + u'\r' + text("SIM_STORAGE_REMAINING") + QStringLiteral(" 9")});
    EXPECT_EQ(simBook().size(), 1);
    // The refused import must still release the phonebook's busy flag.
    EXPECT_FALSE(ctx.gblnPhoneBookBusy);
}

TEST_F(ContactSave, ASimImportReportsBadLinesImportsTheOthersAndAsksForNamesOnTheSim) {
    simEntry(1, QStringLiteral("Ann"), QStringLiteral("1"));
    simEntry(2, QStringLiteral("Bob"), QStringLiteral("2"));
    start();
    ASSERT_TRUE(Phonebook(ctx).Global_ReloadSIMPhoneBook());
    write(file("in.txt"), QStringLiteral("@header,0\r\n"
                                         "Abcdefghijklmno,5\r\n"  // one character too long
                                         "Tan, Ah Kow,+6512\r\n"
                                         "Cy,123456789012345678901\r\n"  // number too long
                                         "Ann,777\r\nBob,888\r\nDee \"x\",999\r\n"));
    // Queued answers are used in the order the prompts appear: Ok for the two bad-line reports,
    // then Yes to replace Ann and No to keep Bob.
    prompter->answerMessage(Prompter::Ok);
    prompter->answerMessage(Prompter::Ok);
    prompter->answerMessage(Prompter::Yes);  // Ann
    prompter->answerMessage(Prompter::No);   // Bob
    importFile(frmContactSave::Variant::SIM, file("in.txt"));
    const QStringList shown = shownMessages();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0],
              text("MAX_CHAR_NAME") + u'\r' + text("MAX_CHAR_NO_NAME_CHECK") + QStringLiteral(" 2: Abcdefghijklmno,5"));
    EXPECT_TRUE(shown[1].startsWith(text("MAX_CHAR_NO"))) << shown[1].toStdString();
    EXPECT_EQ(shown[2], text("CONTACT_ALREADY_EXIST") + QStringLiteral(" Ann"));
    EXPECT_EQ(simBook().value(1).number, QStringLiteral("777"));
    EXPECT_EQ(simBook().value(2).number, QStringLiteral("2"));
    EXPECT_EQ(simBook().value(3).name, QStringLiteral("Tan, Ah Kow"));
    // The double quotes are dropped from the name. Each accepted new name takes the next free
    // location: Tan goes to 3 and Dee to 4, while Cy's 21-digit number is rejected.
    EXPECT_EQ(simBook().value(4).name, QStringLiteral("Dee x"));
    EXPECT_EQ(simBook().size(), 4);
    EXPECT_EQ(ctx.gintSIMPhoneUsed, 4);
}

TEST_F(ContactSave, FortyImportedEntriesRestAnExtraSecondAfterTheTwentiethAndTheFortieth) {
    // The SIM is enlarged to 50 locations so that all forty lines fit.
    setup.sim.phonebooks[QStringLiteral("SM")].size = 50;
    start();
    ASSERT_TRUE(Phonebook(ctx).Global_ReloadSIMPhoneBook());
    QString lines;
    for (int i = 1; i <= 40; ++i) lines += QStringLiteral("N%1,55%1\r\n").arg(i);
    write(file("in.txt"), lines);
    importFile(frmContactSave::Variant::SIM, file("in.txt"));
    const QList<qint64> t = writeTimes();
    ASSERT_EQ(t.size(), 40);
    EXPECT_EQ(simBook().size(), 40);
    const qint64 gap = t[1] - t[0];
    // When i is 19 the expected value is the same difference, so that step always passes. The
    // other 37 steps must equal the first gap, and the 20th to 21st step is checked separately on
    // the next lines.
    for (int i = 1; i < 39; ++i) EXPECT_EQ(t[i + 1] - t[i], i == 19 ? t[20] - t[19] : gap) << i;
    const qint64 rest = t[20] - t[19];
    EXPECT_GT(rest, gap);
    // The same pause follows the fortieth write, measured from the last write to the clock's time
    // when the import has finished.
    EXPECT_EQ(nowOfDay() - t[39], rest);
}

TEST_F(ContactSave, APcImportAsksForExistingNamesAndAddsTheRest) {
    start();
    addPCContact(QStringLiteral("Ann"), QStringLiteral("1"));
    addPCContact(QStringLiteral("Bob"), QStringLiteral("2"));
    write(file("in.txt"), QStringLiteral("Ann,11\r\nBob,22\r\nCy,+33\r\n"));
    // Yes replaces Ann's number and No keeps Bob's; Cy is not on the PC yet, so it is added
    // without a prompt.
    prompter->answerMessage(Prompter::Yes);
    prompter->answerMessage(Prompter::No);
    importFile(frmContactSave::Variant::PC, file("in.txt"));
    clsWMContact pc(ctx);
    pc.QueryToArray(QStringLiteral("PC"));
    EXPECT_EQ(pc.ContactName, (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cy")}));
    EXPECT_EQ(pc.ContactNo, (QStringList{QStringLiteral("11"), QStringLiteral("2"), QStringLiteral("+33")}));
    // Cy's number starts with "+" and is stored with type 145, while the contacts added earlier
    // keep their own types.
    EXPECT_EQ(pc.ContactNoType.value(2), QStringLiteral("145"));
}

// 600 contacts, more than one selection of the original held, in five scripts with commas and
// apostrophes, leave through the contacts window's export and come back the same.
TEST_F(ContactSave, SixHundredContactsRoundTripThroughTheTextFileAndVCards) {
    const QStringList stems{QStringLiteral("O'Neil, Al"), QString::fromUtf8("王小明"), QString::fromUtf8("สมชาย"),
                            QString::fromUtf8("דוד כהן"), QString::fromUtf8("Ελένη")};
    QMap<QString, QString> expected;
    clsWMContact batch(ctx);
    for (int i = 0; i < 600; ++i) {
        // The index suffix keeps all 600 names distinct, so a map keyed by name can hold each
        // expected pair.
        const QString name = stems[i % 5] + u' ' + QString::number(i);
        const QString number = (i % 2 ? QStringLiteral("+4477") : QStringLiteral("077")) + QString::number(1000 + i);
        // All contacts are inserted in one batch with the number type 129; the window then reads
        // them back from the database.
        batch.append({QStringLiteral("PC"), QString(), name, number, QStringLiteral("129")});
        expected.insert(name, number);
    }
    ASSERT_TRUE(batch.InsertDB());
    open();
    showSource("2X");
    for (const char* out : {"all.txt", "all.vcf"}) {
        select();
        const QString path = file(out);
        // The hook fills in the path and clicks OK inside the modal dialog, then returns Rejected.
        // The export has already been written by the time the dialog closes.
        modal->answer([path](QObject& w) {
            auto& save = static_cast<frmContactSave&>(w);
            save.txtPath->setText(path);
            save.cmdOK_Click();
            return int(QDialog::Rejected);
        });
        window->tbrEditContact_ButtonClick(QStringLiteral("KEY_EXPORT"));
    }
    EXPECT_EQ(modal->opened(), QStringList(2, QStringLiteral("frmContactSave2")));
    for (const char* in : {"all.txt", "all.vcf"}) {
        SCOPED_TRACE(in);
        // The PC contacts are deleted before each import, so the comparison shows what that one
        // file brought back rather than a mix of both files.
        ASSERT_TRUE(clsWMContact(ctx).DeleteDB(QStringLiteral("PC")));
        importFile(frmContactSave::Variant::PC, file(in));
        clsWMContact pc(ctx);
        pc.QueryToArray(QStringLiteral("PC"));
        QMap<QString, QString> got;
        for (int i = 0; i < pc.count(); ++i) got.insert(pc.ContactName[i], pc.ContactNo[i]);
        EXPECT_EQ(got, expected);
    }
}
