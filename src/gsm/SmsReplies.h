#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace dm {

// Pure readers of the modem's SMS replies; the Modem_* routines call them and then act.

// Storage index of a complete "+CMTI: " line (+CMTI: "SM",3\r\n gives 3); the line must
// start with the code.
std::optional<QString> smsIndicationIndex(const QString& text);

// One message of a "+CMGL:" listing or a "+CMGR: " reply in PDU mode.
struct SmsPduEntry {
    QString index;
    int status = -1;  // 0 REC UNREAD, 1 REC READ, 2 STO UNSENT, 3 STO SENT
    QString pdu;
};
// Every entry under the header; the index of a "+CMGR: " entry is readIndex. The PDU is the
// first hexadecimal line after the header line, so a line the modem put in between (an
// unsolicited code) does not take its place.
QList<SmsPduEntry> smsPduEntries(const QString& reply, const QString& header, const QString& readIndex);

// One message of a text-mode reply: +CMGL: 1,"REC READ","+123",,"03/08/12,15:37:54+00"; the
// time reads "12/08/03, 15:37:54" as in PDU mode.
struct SmsTextEntry {
    QString index;
    QString status;
    QString number;
    QString name;
    QString dateTime;
    QString text;
};
QList<SmsTextEntry> smsTextEntries(const QString& reply, const QString& header, const QString& readIndex);

// "REC UNREAD", "REC READ", "STO UNSENT", "STO SENT", "ALL" for 0..4; empty otherwise.
QString smsStatusWord(int status);

// +CPMS: "SM",used,size,... ; missing numbers read as 0. Nullopt without "+CPMS:" and "SM".
struct SmsStorage {
    int used = 0;
    int size = 0;
};
std::optional<SmsStorage> smsStorage(const QString& reply);

// Number of +CSCA: "+3312345",145 without its quotes; nullopt when there is none.
std::optional<QString> smsServiceCentre(const QString& reply);

}  // namespace dm
