/*
 * Tests the SIM PIN, PUK and change-PIN windows on the startup fixture's context, with a fresh
 * clsWMModem to hold the entered PIN and an ExitCounter as the modem UI. Each test builds a window
 * and fills its line edits by object name. It submits with Return, the OK or Cancel button, or
 * Escape. It then checks result(), the PIN the window and the modem object keep, and the message
 * texts the fake prompter recorded. Only the change-PIN test starts the program with a simulated
 * modem, because that window talks to the SIM.
 */
#include "StartupFixture.h"
#include "link/ModemUi.h"
#include "link/clsWMModem.h"
#include "shell/frmChangeSIMPIN.h"
#include "shell/frmEnterPUK.h"
#include "shell/frmEnterPin.h"

#include <QKeyEvent>
#include <QLabel>

using namespace dm;
using namespace dm::test;

namespace {

// Counts calls to lblExit_Click, so a test can tell whether a window asked the program to quit.
class ExitCounter : public ModemUi {
  public:
    void lblExit_Click() override { ++exits; }
    int exits = 0;
};

class PinWindowsTest : public StartupFixture {
  protected:
    PinWindowsTest() {
        // Gives each window a modem object to store an accepted PIN on, and routes exit requests
        // to the counter.
        ctx.gclsModem = std::make_shared<clsWMModem>();
        ctx.modemUi = ui;
    }
    // findChild returns null when no child has that name, so a renamed box makes the caller
    // dereference null.
    QLineEdit* box(QObject& window, const char* name) { return window.findChild<QLineEdit*>(QLatin1String(name)); }
    void press(QWidget* target, Qt::Key key) {
        // sendEvent delivers the key synchronously, so the window's handler has run and set
        // result() before the next line.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    std::shared_ptr<ExitCounter> ui = std::make_shared<ExitCounter>();
};

TEST_F(PinWindowsTest, PinWindowTakesFourDigitsOnly) {
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {{"123", false}, {"12345", false}, {"12a4", false}, {"", false}, {" 1234 ", true}};
    for (const auto& c : cases) {
        // Clears earlier cases' boxes so messages() sees only this case.
        prompter->clear();
        frmEnterPin window(ctx);
        // setPrompt turns each "\r" into a line break in the label.
        window.setPrompt(QStringLiteral("MBOX_ENTER\r\r SIM PIN"));
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblPrompt"))->text(),
                  QStringLiteral("MBOX_ENTER\n\n SIM PIN"));
        box(window, "txtPin")->setText(QLatin1String(c.typed));
        press(box(window, "txtPin"), Qt::Key_Return);  // Enter is OK
        EXPECT_EQ(window.result() == QDialog::Accepted, c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_EQ(window.strPin(), QStringLiteral("1234"));
            // An accepted PIN is also copied to the shared modem object, where later code reads
            // it.
            EXPECT_EQ(ctx.gclsModem->strPin, QStringLiteral("1234"));
            EXPECT_TRUE(prompter->shown().isEmpty());
        } else {
            EXPECT_EQ(messages(), QStringList{QStringLiteral("ERROR_SIM_PIN")}) << c.typed;
        }
    }
    // A refused entry keeps the window open and never counts as quitting.
    EXPECT_EQ(ui->exits, 0);
}

TEST_F(PinWindowsTest, PukWindowChecksThePukThenTheNewPin) {
    const struct {
        const char* puk;
        const char* pin;
        const char* refusal;
    } cases[] = {{"1234567", "1234", "ERROR_SIM_PUK"},
                 {"1234567a", "1234", "ERROR_SIM_PUK"},
                 {"12345678", "123", "ERROR_SIM_PIN"},
                 {" 12345678 ", "4321 ", nullptr}};
    for (const auto& c : cases) {
        prompter->clear();
        frmEnterPUK window(ctx);
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblNotice"))->text(), QStringLiteral("PUK_MSG"));
        box(window, "txtPUK")->setText(QLatin1String(c.puk));
        box(window, "txtPUKSIM")->setText(QLatin1String(c.pin));
        window.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        if (c.refusal) {
            EXPECT_NE(window.result(), QDialog::Accepted) << c.puk;
            EXPECT_EQ(messages(), QStringList{QLatin1String(c.refusal)}) << c.puk;
        } else {
            EXPECT_EQ(window.result(), QDialog::Accepted);
            EXPECT_EQ(window.strPin(), QStringLiteral("12345678,4321"));
        }
    }
}

TEST_F(PinWindowsTest, CancelOrEscapeQuitsTheProgram) {
    for (bool escape : {false, true}) {
        prompter->clear();
        ui->exits = 0;
        // Preset so that the clearing on cancel can be seen.
        ctx.gclsModem->strPin = QStringLiteral("1234");
        frmEnterPUK window(ctx);
        if (escape)
            press(&window, Qt::Key_Escape);
        else
            window.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        EXPECT_EQ(window.result(), QDialog::Rejected);
        EXPECT_TRUE(ctx.gclsModem->strPin.isEmpty());
        EXPECT_EQ(messages(), QStringList{QStringLiteral("ENTER_PIN_QUIT")});
        // Both ways out call lblExit_Click exactly once.
        EXPECT_EQ(ui->exits, 1);
    }
}

TEST_F(PinWindowsTest, FocusTimerAndAccessibleNames) {
    frmEnterPUK window(ctx);
    // The window starts its timer on construction, and one tick stops it.
    EXPECT_TRUE(window.Timer1.isActive());
    EXPECT_EQ(window.Timer1.interval(), 888);
    window.Timer1_Timer();
    EXPECT_FALSE(window.Timer1.isActive());
    EXPECT_EQ(window.focusProxy(), box(window, "txtPUK"));
    EXPECT_EQ(box(window, "txtPUK")->accessibleName(), QStringLiteral("SIM_PUK"));
    EXPECT_EQ(box(window, "txtPUKSIM")->accessibleName(), QStringLiteral("NEW_PIN"));
    EXPECT_EQ(box(window, "txtPUKSIM")->echoMode(), QLineEdit::Password);
    // Tab: the boxes in order, then OK and Cancel.
    auto tabFrom = [](QWidget* w) {
        do w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w->objectName();
    };
    EXPECT_EQ(tabFrom(box(window, "txtPUK")), QStringLiteral("txtPUKSIM"));
    EXPECT_EQ(tabFrom(box(window, "txtPUKSIM")), QStringLiteral("cmdOK"));
    EXPECT_EQ(tabFrom(window.findChild<QPushButton*>(QStringLiteral("cmdOK"))), QStringLiteral("cmdCancel"));

    frmEnterPin pin(ctx);
    pin.setPrompt(QStringLiteral("MBOX_ENTER\r\r SIM PIN2"));
    // The accessible name is the prompt with its "\r" characters dropped, not turned into line
    // breaks.
    EXPECT_EQ(box(pin, "txtPin")->accessibleName(), QStringLiteral("MBOX_ENTER SIM PIN2"));
}

TEST_F(PinWindowsTest, ChangePinRunsTheExchangeAndClosesOnSuccess) {
    setup.sim.pinRequest = true;  // a SIM without PIN request keeps its PIN
    sim::Modem& modem = attachModem();
    // Answers the startup PIN window so that start() unlocks the SIM and the program is running.
    modal->answer(typeAndConfirm({{QStringLiteral("txtPin"), QStringLiteral("0000")}}));
    ASSERT_NE(start(), nullptr);
    const struct {
        const char* oldPin;
        const char* newPin;
        const char* shown;
        bool closed;
    } cases[] = {{"12", "1357", "ERROR_SIM_PIN", false},
                 {"1111", "1357", "BAD_PIN", false},
                 {"0000", "1357", "CHANGE_PIN_SUCCESSFUL", true}};
    for (const auto& c : cases) {
        prompter->clear();
        // Cleared so the check below sees only this case's bytes.
        line->heard.clear();
        frmChangeSIMPIN window(ctx);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("CHANGE_SIM_PIN"));
        box(window, "txtOldPIN")->setText(QLatin1String(c.oldPin));
        box(window, "txtNewPIN")->setText(QLatin1String(c.newPin));
        press(box(window, "txtNewPIN"), Qt::Key_Return);
        EXPECT_EQ(messages(), QStringList{QLatin1String(c.shown)}) << c.oldPin;
        EXPECT_EQ(window.result() == QDialog::Accepted, c.closed) << c.oldPin;
        // Only the locally refused case leaves the line silent; both other cases send an exchange
        // to the modem.
        EXPECT_EQ(line->heard.isEmpty(), QByteArray(c.shown) == "ERROR_SIM_PIN") << c.oldPin;
    }
    EXPECT_EQ(modem.sim().pin, QStringLiteral("1357"));
}

}  // namespace
