/*
 * Gives the context's ModemUi, creating a do-nothing default when none is set, and reports a
 * silent modem on the status line and in the trace.
 */
#include "ModemUi.h"

#include "platform/Deskmate.h"
#include "platform/LibFunction.h"

namespace dm {

ModemUi& modemUi(Deskmate& ctx) {
    if (!ctx.modemUi) ctx.modemUi = std::make_shared<ModemUi>();
    return *ctx.modemUi;
}

void reportModemSilent(Deskmate& ctx, const QString& what) {
    modemUi(ctx).setStatus(Get_Text(ctx, QStringLiteral("MBOX_MODEM_NOT_READY")));
    QString line = QStringLiteral(":::Modem not answering: ") + what + u'.';
    gFunct_Trace2(ctx, line);
}

}  // namespace dm
