/*
 * Builds and tears down the shared objects held in the Deskmate context and offers two start-up
 * helpers. made creates an object from the context only when its pointer is empty. Creation goes
 * modem state first, then settings and the database connection, then the message stores, contact
 * stores and user groups, each of which gets InitClass. Release resets every one of the same
 * pointers.
 */
#include "Global.h"

#include "link/clsWMModem.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "store/clsWMContact.h"
#include "store/clsWMDBConnect.h"
#include "store/clsWMSMS.h"
#include "store/clsWMSetting.h"
#include "store/clsWMUserGrp.h"

#include <cstdlib>

namespace dm {

namespace {

template <typename T>
T& made(Deskmate& ctx, std::shared_ptr<T>& object) {
    if (!object) object = std::make_shared<T>(ctx);
    return *object;
}

}  // namespace

Global::Global(Deskmate& ctx) : m_ctx(ctx) {}

int16_t Global::Global_Initialize() {
    // 0 means the link did not open; on success the modem's pending command header, when a modem
    // object exists, is emptied and -1 is returned.
    if (!Global_OpenComm()) return 0;
    if (m_ctx.gclsModem) m_ctx.gclsModem->strSendCmdHdr.clear();
    return -1;
}

void Global::Global_DelayInSec(int seconds) {
    // The absolute difference ends the wait even if the clock moves backwards. Zero or negative
    // seconds return at once.
    const qint64 start = m_ctx.clock->seconds();
    while (std::llabs(m_ctx.clock->seconds() - start) < seconds) m_ctx.clock->pause();
}

void Global::Global_InitObjects(bool create) {
    if (!create) {
        // Resetting drops only the context's reference; any other shared owner keeps its object
        // alive.
        m_ctx.db.reset();
        m_ctx.gclsModem.reset();
        m_ctx.gclsSMS.reset();
        m_ctx.gclsSMSInbox.reset();
        m_ctx.gclsSMSOutbox.reset();
        m_ctx.gclsSMSDraft.reset();
        m_ctx.gclsSIMContact.reset();
        m_ctx.gclsPCContact.reset();
        m_ctx.gclsGrpContact.reset();
        m_ctx.gclsCallContact.reset();
        m_ctx.gclsUserGrp.reset();
        m_ctx.gclsSetting.reset();
        return;
    }
    // The modem state is built without the context, so it is made here rather than through made;
    // InitClass runs on every call, also on an existing object.
    if (!m_ctx.gclsModem) m_ctx.gclsModem = std::make_shared<clsWMModem>();
    m_ctx.gclsModem->InitClass();
    // Settings and the database connection are made when missing but get no InitClass here.
    made(m_ctx, m_ctx.gclsSetting);
    made(m_ctx, m_ctx.db);
    // Each message store is made if missing, then initialised again even when it already existed.
    for (auto* list : {&m_ctx.gclsSMS, &m_ctx.gclsSMSInbox, &m_ctx.gclsSMSOutbox, &m_ctx.gclsSMSDraft})
        made(m_ctx, *list).InitClass();
    for (auto* list : {&m_ctx.gclsSIMContact, &m_ctx.gclsPCContact, &m_ctx.gclsGrpContact, &m_ctx.gclsCallContact})
        made(m_ctx, *list).InitClass();
    made(m_ctx, m_ctx.gclsUserGrp).InitClass();
}

}  // namespace dm
