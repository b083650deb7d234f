/*
 * Reports the connection's last error, or a default ErrInfo when there is no database. It then
 * shows the keyed message when one is given and always returns false.
 */
#include "DbFailure.h"

#include "clsWMDBConnect.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"

namespace dm {

bool reportDbFailure(Deskmate& ctx, const QString& module, const QString& routine, const QString& messageKey) {
    ErrInfo err;
    if (ctx.db) err = ctx.db->lastError();
    gFunct_ErrorReport(ctx, module, routine, err);
    if (!messageKey.isEmpty()) gFunct_DispMsg(ctx, Get_Text(ctx, messageKey), Prompter::Exclamation, 1);
    return false;
}

}  // namespace dm
