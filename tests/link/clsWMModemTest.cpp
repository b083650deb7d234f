/*
 * Checks how clsWMModem keeps its list of calls: AddCallToList, ActiveHoldCall and
 * ReleaseCurrentCall are driven from small tables, and InitClass is checked for what it clears.
 * The CallList fixture builds calls with indexes 1, 2, … and renders the list as "caller=state"
 * strings. It also counts onCallStatusChanged callbacks, so each case can assert how many list
 * refreshes the method under test fired. The strActiveCaller and strHoldCaller fields are set or
 * cleared before each call, so each case's expected callers come only from the method under test.
 */
#include "link/clsWMModem.h"

#include <gtest/gtest.h>

using namespace dm;

namespace {

// A modem object whose call list holds the given (caller, state) pairs, indexes 1, 2, ...
class CallList : public ::testing::Test {
  protected:
    // Each callback adds one to refreshes. Tests zero the counter just before the call they
    // measure, so the calls made by add() do not count.
    CallList() {
        modem.onCallStatusChanged = [this] { ++refreshes; };
    }
    void add(const QString& caller, const QString& status) {
        // The index is the list size plus one, so successive add() calls number the calls 1, 2. It
        // is a variable because AddCallToList takes it by reference and may rewrite it; the first
        // test shows 0 being turned into 1.
        int16_t index = static_cast<int16_t>(modem.calls().size() + 1);
        bool ok = false;
        // The caller string is passed as both phone and caller, with an empty name. A failing
        // ASSERT_TRUE here returns only from this helper, not from the test.
        modem.AddCallToList(caller, QString(), caller, status, index, ok);
        ASSERT_TRUE(ok);
    }
    QStringList states() const {
        QStringList s;
        // Example: caller A in state 2 followed by caller B in state 1 gives {"A=2", "B=1"}.
        for (const clsWMCall& c : modem.calls()) s << c.strCaller + u'=' + c.strCallStatus;
        return s;
    }

    clsWMModem modem;
    int refreshes = 0;
};

TEST_F(CallList, AddingKeepsAtMostTwoCallsAndUpdatesAListedOne) {
    int16_t index = 0;
    bool ok = false;
    // Phone, name and state are padded on purpose; the checks below expect them trimmed and the
    // index turned from 0 into 1.
    modem.AddCallToList(QStringLiteral(" 0123 "), QStringLiteral(" Ann "), QStringLiteral("Ann"), QStringLiteral(" 2 "),
                        index, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(index, 1);  // index 0 becomes 1, also for the caller
    ASSERT_EQ(modem.calls().size(), 1);
    const clsWMCall& first = modem.calls()[0];
    EXPECT_EQ(first.strIndex, QStringLiteral("1"));
    EXPECT_EQ(first.strCallPhone, QStringLiteral("0123"));
    EXPECT_EQ(first.strCallName, QStringLiteral("Ann"));
    EXPECT_EQ(first.strCallStatus, QStringLiteral("2"));
    // A call added in state "2" makes its caller the active one.
    EXPECT_EQ(modem.strActiveCaller, QStringLiteral("Ann"));

    index = 2;
    modem.AddCallToList(QStringLiteral("0456"), QStringLiteral("Bob"), QStringLiteral("Bob"), QStringLiteral("1"),
                        index, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(modem.strActiveCaller, QStringLiteral("Ann"));  // a held call does not become active

    // The same index, name and phone: only the state changes.
    index = 1;
    // Index, phone and name match the first call, so the entry is updated in place. Its caller
    // stays "Ann" even though "other" is passed.
    modem.AddCallToList(QStringLiteral("0123"), QStringLiteral("Ann"), QStringLiteral("other"), QStringLiteral("1"),
                        index, ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(modem.calls().size(), 2);
    EXPECT_EQ(modem.calls()[0].strCallStatus, QStringLiteral("1"));
    EXPECT_EQ(modem.calls()[0].strCaller, QStringLiteral("Ann"));

    index = 3;
    // A third call is refused: ok is false, the list keeps its two entries and the active caller
    // is unchanged.
    modem.AddCallToList(QStringLiteral("0789"), QStringLiteral("Cid"), QStringLiteral("Cid"), QStringLiteral("2"),
                        index, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(modem.calls().size(), 2);
    EXPECT_EQ(modem.strActiveCaller, QStringLiteral("Ann"));
}

TEST_F(CallList, ActiveHoldCallSwapsOrActivatesOnlyTheFirstHeld) {
    // first and second are the starting states of A and B, onlyFirst is the flag passed to
    // ActiveHoldCall, and after, hold and active are the expected list and callers.
    struct Case {
        const char* first;
        const char* second;
        bool onlyFirst;
        QStringList after;
        const char* hold;
        const char* active;
    };
    // Worked cases: with A=1 and B=2 and onlyFirst false, the states swap to A=2 and B=1, so B is
    // held and A active. With the same states and onlyFirst true, only A is raised to 2, and no
    // hold caller is left. With A=1 and B=1, only A (the first held call) becomes active.
    const Case cases[] = {
        {"1", "2", true, {"A=2", "B=2"}, "", "A"},   {"2", "1", true, {"A=1", "B=2"}, "A", "B"},
        {"2", "1", false, {"A=1", "B=2"}, "A", "B"}, {"1", "2", false, {"A=2", "B=1"}, "B", "A"},
        {"1", "1", false, {"A=2", "B=1"}, "B", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << c.second << c.onlyFirst);
        // Each case starts from a fresh modem. The callback is attached again so refreshes counts
        // only this case.
        modem = clsWMModem();
        modem.onCallStatusChanged = [this] { ++refreshes; };
        refreshes = 0;
        add(QStringLiteral("A"), QString::fromLatin1(c.first));
        add(QStringLiteral("B"), QString::fromLatin1(c.second));
        // add() in state 2 may already set the active caller, so it is cleared to leave only
        // ActiveHoldCall's choice.
        modem.strActiveCaller.clear();
        modem.ActiveHoldCall(c.onlyFirst);
        EXPECT_EQ(states(), c.after);
        EXPECT_EQ(modem.strHoldCaller, QString::fromLatin1(c.hold));
        EXPECT_EQ(modem.strActiveCaller, QString::fromLatin1(c.active));
        // Every case expects exactly one refresh.
        EXPECT_EQ(refreshes, 1);
    }
}

TEST_F(CallList, ReleaseCurrentCallByMode) {
    // Each row gives the starting calls and callers, the mode and index passed in, the expected
    // list, the released value written back and the refresh count.
    struct Case {
        const char* name;
        QStringList calls;  // caller=state
        QString active, hold;
        int16_t mode, index;
        QStringList after;
        int16_t released;
        int refreshes;
    };
    // Traced: mode 1 drops the held B, leaving A=2 and released 1. Mode 2 drops the active A and
    // raises B to 2, with released 2. Mode 3 with index 2 takes B's state 1 and acts like mode 1.
    // Index 9 matches nothing, so the list is unchanged, released is 0 and no refresh fires.
    const Case cases[] = {
        {"held caller", {"A=2", "B=1"}, "A", "B", 1, 0, {"A=2"}, 1, 1},
        {"active caller; the held one becomes active", {"A=2", "B=1"}, "A", "B", 2, 0, {"B=2"}, 2, 1},
        {"one call whose caller does not match", {"A=2"}, "X", "", 2, 0, {}, 2, 1},
        {"two calls, no caller matches", {"A=2", "B=1"}, "X", "", 2, 0, {"A=1", "B=2"}, 2, 1},
        {"by index takes that call's state", {"A=2", "B=1"}, "A", "B", 3, 2, {"A=2"}, 1, 1},
        {"by index of the active call", {"A=2", "B=1"}, "A", "B", 3, 1, {"B=2"}, 2, 1},
        {"index 0 releases every held call", {"A=1", "B=1"}, "", "A, B", 3, 0, {}, 1, 1},
        {"unknown index with two calls", {"A=2", "B=1"}, "A", "B", 3, 9, {"A=2", "B=1"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modem = clsWMModem();
        modem.onCallStatusChanged = [this] { ++refreshes; };
        // section() splits "A=2" at '=' into the caller "A" and the state "2".
        for (const QString& call : c.calls) add(call.section(u'=', 0, 0), call.section(u'=', 1));
        modem.strActiveCaller = c.active;
        modem.strHoldCaller = c.hold;
        refreshes = 0;
        // The -1 start value proves that ReleaseCurrentCall writes released, including the 0 it
        // writes for an unknown index.
        int16_t released = -1;
        modem.ReleaseCurrentCall(c.mode, c.index, released);
        EXPECT_EQ(states(), c.after);
        EXPECT_EQ(released, c.released);
        EXPECT_EQ(refreshes, c.refreshes);
    }
}

// InitClass resets the command header, PIN, hold caller, port and conversation flag. It keeps the
// call list, the active caller and the start time.
TEST(clsWMModem, InitClassKeepsTheCallsAndTheActiveCaller) {
    clsWMModem modem;
    int16_t index = 1;
    bool ok = false;
    modem.AddCallToList(QStringLiteral("1"), QString(), QStringLiteral("A"), QStringLiteral("2"), index, ok);
    // A fixed start time lets the final checks see that it survived InitClass.
    modem.dtStartTime = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    modem.strSendCmdHdr = QStringLiteral("AT+CMGR=");
    modem.strPin = QStringLiteral("1234");
    modem.strHoldCaller = QStringLiteral("B");
    modem.intPortNo = 3;
    modem.blnInConversation = true;
    modem.InitClass();
    EXPECT_TRUE(modem.strSendCmdHdr.isEmpty());
    EXPECT_TRUE(modem.strPin.isEmpty());
    EXPECT_TRUE(modem.strHoldCaller.isEmpty());
    EXPECT_EQ(modem.intPortNo, 0);
    EXPECT_FALSE(modem.blnInConversation);
    EXPECT_EQ(modem.strActiveCaller, QStringLiteral("A"));
    EXPECT_EQ(modem.dtStartTime, QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    EXPECT_EQ(modem.calls().size(), 1);
}

}  // namespace
