/*
 * Empties every text field of a call so that the object can be filled again.
 */
#include "clsWMCall.h"

namespace dm {

void clsWMCall::InitClass() {
    strCaller.clear();
    strCallPhone.clear();
    strCallName.clear();
    strCallStatus.clear();
    strIndex.clear();
}

}  // namespace dm
