#pragma once

#include <QString>

namespace dm {

// One voice call as the modem lists it. States used by the call list: "1" held, "2" active.
class clsWMCall {
  public:
    QString strIndex;  // the call's index on the modem, as decimal text
    QString strCaller;
    QString strCallPhone;
    QString strCallName;
    QString strCallStatus;

    void InitClass();
};

}  // namespace dm
