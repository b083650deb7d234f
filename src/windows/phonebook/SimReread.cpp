/*
 * Runs a timed SIM phonebook re-read. start marks the phonebook busy and not loaded, asks for the
 * listing and arms the timer. Each tick checks whether the listing has ended. stop, or the
 * destructor, ends a read still running.
 */
#include "SimReread.h"

#include "gsm/Phonebook.h"
#include "link/clsWMModem.h"
#include "platform/Deskmate.h"

#include <utility>

namespace dm {

namespace {
constexpr int kIntervalMs = 2000;
constexpr int kMaxTicks = 20;
}  // namespace

void SimReread::start() {
    m_ctx.gblnPhoneBookBusy = true;
    m_ctx.gblnSIMPhoneBookLoaded = false;
    Phonebook(m_ctx).Global_InitPhoneList(QStringLiteral("\"SM\""),
                                          m_ctx.gclsModem ? m_ctx.gclsModem->intSIMPhoneLocCnt : 0);
    m_ticks = 0;
    m_reading = true;
    m_timer.start(kIntervalMs);
}

void SimReread::stop() {
    m_timer.stop();
    // Only a read still running clears the busy flag, so a second stop, or one after Done or
    // Failed, leaves it alone.
    if (!std::exchange(m_reading, false)) return;
    m_ctx.gblnPhoneBookBusy = false;
}

SimReread::State SimReread::tick() {
    m_timer.stop();
    if (Phonebook(m_ctx).Global_EndOfPhoneList()) {
        m_reading = false;
        m_ctx.gblnSIMPhoneBookLoaded = true;
        m_ctx.gblnPhoneBookBusy = false;
        return State::Done;
    }
    // With 2000 ms between ticks, ticks 1 to 20 restart the timer and the 21st unfinished one,
    // about 42 seconds after start, gives Failed.
    if (++m_ticks <= kMaxTicks) {
        m_timer.start(kIntervalMs);
        return State::Reading;
    }
    // A listing that never came must not hold the panel's polling back for good.
    m_reading = false;
    m_ctx.gblnPhoneBookBusy = false;
    return State::Failed;
}

}  // namespace dm
