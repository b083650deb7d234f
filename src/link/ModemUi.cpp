#include "ModemUi.h"

#include "platform/Deskmate.h"

namespace dm {

ModemUi& modemUi(Deskmate& ctx) {
    if (!ctx.modemUi) ctx.modemUi = std::make_shared<ModemUi>();
    return *ctx.modemUi;
}

}  // namespace dm
