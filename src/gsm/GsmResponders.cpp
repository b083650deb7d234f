/*
 * Binds the engine's SIM, initialisation and network response slots to routines that build a fresh
 * SimPin, ModemInit or Network service on the context for each reply and run the matching method.
 */
#include "GsmResponders.h"

#include "ModemInit.h"
#include "Network.h"
#include "SimPin.h"
#include "link/Modem.h"
#include "platform/Deskmate.h"

namespace dm {

void installGsmResponders(Deskmate& ctx) {
    ModemResponders& r = Modem::responders(ctx);
    // Each reply gets a new service instance, so member state of these services never carries from
    // one reply to the next.
    r.Modem_SimLockResponse = responder(ctx, &SimPin::Modem_SimLockResponse);
    r.Modem_InitModemResponse = responder(ctx, &ModemInit::Modem_InitModemResponse);
    r.Modem_NetworkOperResponse = responder(ctx, &Network::Modem_NetworkOperResponse);
    r.Modem_SignalStrength = responder(ctx, &Network::Modem_SignalStrength);
    r.Modem_GSM_RegistrationStatus = responder(ctx, &Network::Modem_GSM_RegistrationStatus);
    r.Modem_GPRS_AttachStatus = responder(ctx, &Network::Modem_GPRS_AttachStatus);
    r.Modem_GetHomeNetworkListResponse = responder(ctx, &Network::Modem_GetHomeNetworkListResponse);
}

}  // namespace dm
