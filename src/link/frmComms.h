#pragma once

#include "platform/ComPort.h"

#include <array>
#include <functional>
#include <memory>

namespace dm {

struct Deskmate;

// The never-shown window that owns the serial controls: index i serves COM port i (1..16;
// index 0 exists and is never used). Loading it opens every existing port at 115200 baud.
class frmComms {
  public:
    static constexpr int kPorts = 16;
    static constexpr int kThreshold = 6;
    static constexpr int comEvReceive = 2;

    // Makes the controls through ctx.ports; a COM number without a port has no control.
    explicit frmComms(Deskmate& ctx);
    ~frmComms();
    frmComms(const frmComms&) = delete;
    frmComms& operator=(const frmComms&) = delete;

    void Form_load();
    void Form_unload();

    // The control of a COM number, or null when there is none (also for any index above 16).
    ComPort* MSComm1(int index) const;

    // The single entry of every control's receive event; the command engine sets it.
    std::function<void()> onReceive;
    // A control's event: the modem's receive event goes to onReceive, another port's data is
    // drained; every other event is ignored.
    void MSComm1_OnComm(int index, int event);

  private:
    Deskmate& m_ctx;
    std::array<std::unique_ptr<ComPort>, kPorts + 1> m_ports;
};

}  // namespace dm
