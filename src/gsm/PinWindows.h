#pragma once

#include <QString>
#include <optional>

namespace dm {

// The PIN and PUK entry windows, which the shell supplies. Each returns the confirmed entry
// (a PIN, or "PUK,PIN"), or nullopt when the user cancelled and the program is ending.
class PinWindows {
  public:
    virtual ~PinWindows() = default;
    virtual std::optional<QString> frmEnterPin(const QString& prompt) = 0;
    virtual std::optional<QString> frmEnterPUK(const QString& prompt) = 0;
};

}  // namespace dm
