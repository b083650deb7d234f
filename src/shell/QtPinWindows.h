#pragma once

#include "gsm/PinWindows.h"

namespace dm {

struct Deskmate;

// The SIM check's PIN and PUK windows, opened through the context's modal hook.
class QtPinWindows : public PinWindows {
  public:
    explicit QtPinWindows(Deskmate& ctx) : m_ctx(ctx) {}
    std::optional<QString> frmEnterPin(const QString& prompt) override;
    std::optional<QString> frmEnterPUK(const QString& prompt) override;

  private:
    template <typename Window>
    std::optional<QString> ask(const QString& prompt);

    Deskmate& m_ctx;
};

}  // namespace dm
