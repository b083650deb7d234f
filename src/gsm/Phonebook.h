#pragma once

#include "store/ContactViews.h"

#include <QString>
#include <cstdint>

namespace dm {

struct Deskmate;

// The modem's phonebooks: storage selection and sizes, reading a whole storage into the SIM
// or call-register contacts, and writing, deleting and finding SIM entries. Storages are
// written with their quotes: "SM", "LD", "RC", "MC".
class Phonebook {
  public:
    explicit Phonebook(Deskmate& ctx) : m_ctx(ctx) {}

    static const QString kSizeQuery;

    // Through the command engine.
    int16_t Modem_SetPhoneStorage(const QString& storage);
    // index 0 lets the modem take the first free location.
    int16_t Modem_WritePhoneRecToSIM(int index, const QString& number, const QString& name);
    int16_t Modem_DelPhoneRecAtSIM(const QString& index);
    int16_t Modem_DelCalls(const QString& selector);
    int16_t Global_InitPhoneList(const QString& storage, int count);
    // True once the listing is complete (the list routine cleared the header).
    int16_t Global_EndOfPhoneList();
    // Reads the sizes and the whole SIM phonebook once after start-up.
    int16_t Global_ReloadSIMPhoneBook();
    int16_t Global_PlusSignConstraint(const QString& number);
    // Waits out a listing still coming in, so that it is parsed under the storage it was asked
    // for before another storage is chosen; false when its end never came.
    bool finishPendingList();
    int16_t Global_LoadToPhoneList(PhoneListView& list, const QString& title);

    // Response routines.
    int16_t Modem_PhoneBookSettingResponse(const QString& reply);
    int16_t Modem_GetSIMPhoneBookList(const QString& reply);
    int16_t Modem_ExtractPhoneRec(const QString& reply);
    int16_t Modem_WritePhoneRecResponse(const QString& reply);

    // Straight through the serial layer, for windows that need the answer at once.
    // The index of the entry found, 0 when none.
    int16_t findPhoneRec(const QString& name, bool exact);
    // 1 written, -5 "+CME ERROR: 5..." (the SIM wants a code), 0 otherwise (also when the
    // number is not one the modem may store).
    int16_t writePhoneRec(int index, const QString& name, const QString& number);
    QString CPBW__send_cmd(const QString& command, int limitSecs);
    void delay(int secs);

  private:
    // The "AT+CPBW=" parameter: index (empty for 0), quoted number, type, quoted name.
    QString writeParameter(int index, const QString& number, const QString& name, int16_t type) const;
    bool checkNumber(const QString& number);
    // Finds, writes and deletes of SIM entries go to "SM", whatever a call-register read left
    // selected on the modem.
    bool selectSIMStorage();

    Deskmate& m_ctx;
};

// Fills in the engine's response routines for the phonebook.
void installPhonebookResponders(Deskmate& ctx);

}  // namespace dm
