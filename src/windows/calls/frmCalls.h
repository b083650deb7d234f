#pragma once

#include "store/ContactViews.h"
#include "windows/PagedWindow.h"

#include <QTimer>
#include <functional>

class QPushButton;

namespace dm {

// The modem's call registers on the settings window's frame: missed ("MC"), received ("RC")
// and dialled ("LD") calls, one page each over one list. A register is read into the
// call-register contacts and listed; an entry can be deleted, a register cleared, and an entry
// dialled through the panel by double-clicking it.
class frmCalls : public PagedWindow, public PhoneListView {
    Q_OBJECT

  public:
    explicit frmCalls(Deskmate& ctx, QWidget* parent = nullptr);

    // Hands a number to the main panel, which dials it by its own rules.
    std::function<void(const QString&)> dialNumber;
    // Shows the main panel again once the window closes.
    std::function<void()> showPanel;

    void Form_Load();
    void Form_Unload();
    void Calls_PrepareTreeView();
    void Calls_PrepareListView();
    // Reads the register whose tree text is `title` and lists it once tmrLoad finds it complete.
    void Calls_ShowPhoneList(const QString& title);
    // Clears the shown register on the modem, after asking.
    void Calls_DeletePhoneRec();
    void lvwDetail_KeyDown(int keyCode);
    void lvwDetail_DblClick();

    QTimer tmrLoad;
    void tmrLoad_Timer();

    // PhoneListView over lvwDetail.
    void clearItems() override;
    void addItem(const QString& text, const QStringList& subItems) override;

    QTreeWidget* lvwDetail = nullptr;
    QLabel* lblHint = nullptr;
    QPushButton* cmdDeleteAll = nullptr;
    QPushButton* cmdClose = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Register {
        const char* textKey;
        QString storage;
        int count = 0;
    };
    // The register whose tree text is `title`; false for any other title.
    bool registerFor(const QString& title, Register& out) const;
    bool confirmDelete();
    QWidget* buildRegisterFrame();

    QWidget* m_frame = nullptr;
    bool m_pressedOnShown = false;  // the mouse went down on the register already shown
    QString m_register;             // tree text of the register shown
    QString m_storage;              // its storage, with quotes
    int m_loadTicks = 0;
};

}  // namespace dm
