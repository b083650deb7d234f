#pragma once

#include "gsm/Phonebook.h"
#include "platform/FakeModalHook.h"
#include "platform/LibFunction.h"
#include "shell/PanelFixture.h"
#include "store/clsWMContact.h"
#include "store/clsWMUserGrp.h"
#include "windows/phonebook/ContactListItem.h"
#include "windows/phonebook/frmContact.h"

#include <QAction>
#include <QToolBar>
#include <QTreeWidget>

namespace dm::test {

// The panel's context with the simulated modem's SIM phonebook read, modal windows answered
// by a script, and a contacts window opened on the SIM phonebook.
class PhonebookFixture : public PanelFixture {
  protected:
    PhonebookFixture() {
        ctx.modal = modal;
        setup.sim.phonebooks[QStringLiteral("SM")] = sim::Phonebook{10, 20, 14, {}};
    }

    // The SIM's entries by index: name and number as the modem keeps them.
    void simEntry(int index, const QString& name, const QString& number) {
        setup.sim.phonebooks[QStringLiteral("SM")].entries[index] = {number, 129, name};
    }
    QMap<int, sim::PhonebookEntry>& simBook() { return modem().sim().phonebooks[QStringLiteral("SM")].entries; }

    void addPCContact(const QString& name, const QString& number) {
        clsWMContact c(ctx);
        c.append({QStringLiteral("PC"), QString(), name, number, QStringLiteral("129")});
        ASSERT_TRUE(c.InsertDB());
    }
    QStringList pcNames() {
        clsWMContact c(ctx);
        c.QueryToArray(QStringLiteral("PC"));
        return c.ContactName;
    }

    // The modem ready and its SIM phonebook read, then the contacts window.
    void open() {
        start();
        ASSERT_TRUE(Phonebook(ctx).Global_ReloadSIMPhoneBook());
        window = std::make_unique<frmContact>(ctx);
        window->Form_Load();
    }
    void showSource(const char* key) { window->tvwContact_NodeClick(window->sourceNode(QLatin1String(key))); }
    // Selects the rows of lvwPhoneBook whose names are given; every row without names.
    void select(const QStringList& names = {}) {
        for (int i = 0; i < window->lvwPhoneBook->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = window->lvwPhoneBook->topLevelItem(i);
            item->setSelected(names.isEmpty() || names.contains(item->text(kColName)));
        }
    }
    QStringList listNames(QTreeWidget* list) const {
        QStringList names;
        for (int i = 0; i < list->topLevelItemCount(); ++i) names << list->topLevelItem(i)->text(kColName);
        return names;
    }
    // Runs the re-reading timer as the event loop would, until it stops.
    template <typename Window>
    void runLoadTimer(Window& w) {
        for (int tick = 0; tick < 25 && w.tmrLoad.isActive(); ++tick) w.tmrLoad_Timer();
    }
    QString text(const char* key) const { return Get_Text(ctx, QLatin1String(key)); }

    std::shared_ptr<FakeModalHook> modal = std::make_shared<FakeModalHook>();
    std::unique_ptr<frmContact> window;
};

}  // namespace dm::test
