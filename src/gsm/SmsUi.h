#pragma once

#include <QString>

namespace dm {

// What the message routines show or start on the main panel. The panel implements it; the
// defaults do nothing, so the routines run without a window.
class SmsUi {
  public:
    virtual ~SmsUi() = default;

    virtual void setStatus(const QString& text) { (void)text; }  // the status line
    // Global_ShowPanelStatus: the status label and the caption "Modem...-" + text.
    virtual void Global_ShowPanelStatus(const QString& text) { (void)text; }
    // The storage-full label: "SMS Full", or empty.
    virtual void setStorageFullText(const QString& text) { (void)text; }
    // The new-message melody for "AT+CMGR="; false when it could not be played.
    virtual bool Global_PlayPCBuzzle(const QString& header) {
        (void)header;
        return true;
    }
    // The panel's current list code ("IBX", "OBX", ...).
    virtual QString currentListCode() const { return {}; }
    // Reloads the inbox list shown; false when that failed.
    virtual bool refreshInbox() { return true; }
};

}  // namespace dm
