#pragma once

#include <QString>
#include <cstdint>

namespace dm {

struct Deskmate;

// One step of a fixed command sequence.
struct SequenceStep {
    const char* header;
    const char* parameter;
    const char* name;  // names the step in the failure trace
};

// Brings the modem into the configuration the services rely on, and restores its stored
// settings at the end.
class ModemInit {
  public:
    explicit ModemInit(Deskmate& ctx);

    // Mode 1: the whole sequence after start-up; mode 2: registration and operator only.
    int16_t Modem_InitModemParameter(int16_t mode);
    int16_t Modem_InitModemResponse(const QString& reply);
    int16_t Modem_CloseModem();

  private:
    bool runs(int step, int16_t mode) const;
    // Whether the modem registered within the wait.
    bool waitForRegistration();

    Deskmate& m_ctx;
};

}  // namespace dm
