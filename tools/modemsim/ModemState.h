#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace dm::sim {

// Settings a command changes and &W stores in the modem's profile.
struct Profile {
    bool echo = true;
    bool verbose = true;
    bool quiet = false;
    int cmee = 0;
    int crc = 0;
    int clip = 0;
    int ccwa = 0;
    QList<int> cnmi{0, 1, 0, 0, 0};
    int cmgf = 0;
    int wind = 0;  // kept across power cycles without &W, as the chipset does
    int ipr = 115200;
    int speaker = 0;
    int vgt = 64;
    int vgr = 64;
    int vtd = 1;
    QList<int> cbst{7, 0, 1};
    int copsFormat = 0;
    int creg = 0;
    int cgreg = 0;
    int cusd = 0;  // +CUSD result presentation
    QString cscs = QStringLiteral("GSM");
    QString phonebook = QStringLiteral("SM");  // selected by +CPBS
    QMap<int, int> sregs{{0, 0}, {3, 13}, {4, 10}, {5, 8}, {7, 60}};
};

struct SmsSlot {
    int status = 0;  // 0 REC UNREAD, 1 REC READ, 2 STO UNSENT, 3 STO SENT
    QByteArray pdu;  // hexadecimal, service centre address in front
};

struct PhonebookEntry {
    QString number;  // without "+"; type 145 puts it back in front
    int type = 129;
    QString name;
};

struct Phonebook {
    int size = 0;
    int numberLength = 20;
    int nameLength = 14;
    QMap<int, PhonebookEntry> entries;
};

struct SimCard {
    bool present = true;
    bool dead = false;  // blocked for good after too many wrong PUKs
    QString pin = QStringLiteral("0000");
    QString puk = QStringLiteral("12345678");
    QString pin2 = QStringLiteral("1111");
    QString puk2 = QStringLiteral("87654321");
    int pinLeft = 3;
    int pukLeft = 10;
    int pin2Left = 3;
    int puk2Left = 10;
    bool pinRequest = false;
    bool pinVerified = false;  // since the last power-up
    QString imsi = QStringLiteral("208011234567890");
    QString smsc = QStringLiteral("+33689004000");
    int smsSize = 30;
    QMap<int, SmsSlot> sms;
    QMap<QString, Phonebook> phonebooks;  // "SM", "FD", "ON", "LD", "RC", "MC"
    int acm = 0;
};

struct Operator {
    QString numeric;
    QString longName;
    QString shortName;
    bool forbidden = false;
};

// What the network answers to a USSD code.
struct UssdAnswer {
    QString text;
    int dcs = 15;         // the data coding scheme reported with it
    bool packed = false;  // 7-bit text sent as packed septets in hexadecimal, as some chipsets do
    bool menu = false;    // +CUSD: 1, the network waits for a reply
    bool silent = false;  // the network never answers
};

// A call forwarding as the network keeps it for one reason (+CCFC).
struct Forwarding {
    QString number;
    bool active = false;
    int noReplySeconds = 20;  // reason 2 only
};

struct Network {
    int creg = 1;   // 0 not registered, 1 home, 2 searching, 3 denied, 5 roaming
    int cgreg = 1;  // GPRS registration
    bool attached = true;
    int cgsms = 3;
    int rssi = 20;
    bool autoSelect = true;
    QString current = QStringLiteral("20801");
    QList<Operator> operators;
    int scanMs = 12000;   // AT+COPS=? takes that long on the air
    int selectMs = 6000;  // manual selection search
    int registerMs = 2000;
    int sendMs = 1500;        // the network's answer to a message sent
    int farEndAnswerMs = -1;  // a dialled party answers by itself after that long; -1 waits for an event
    int noAnswerMs = 60000;   // an unanswered dialled call ends after that long; -1 never
    QByteArray noAnswerResult = "NO ANSWER";
    QMap<int, QByteArray> pdpContexts;  // cid -> "type","apn"
    QMap<QString, UssdAnswer> ussd;     // service code ("*100#") -> answer; a menu's replies as "*100#/1"
    QString ussdSession;                // the code whose menu waits for a reply
    int reportMs = 3000;                // a requested status report comes that long after the send; -1 never
    int reportStatus = 0;               // its TP-Status: 0 delivered, 0x40.. failed for good
    QMap<int, QString> sentTo;          // message reference -> recipient, for the reports
    QMap<int, Forwarding> forwarding;   // +CCFC reason 0-3 -> forwarding
};

// The chipset itself, beside its settings.
struct Device {
    int restartMs = 0;         // after a restart, +CME ERROR: 515 to SIM and network commands for that long
    int radio = 1;             // +CFUN when the program meets the modem
    bool oldFirmware = false;  // older answer forms of +COPS and +CPMS
    int battery = 100;         // +CBC charge level
};

struct Call {
    int index = 1;
    int dir = 0;     // 0 outgoing, 1 incoming
    int state = 0;   // 0 active, 1 held, 2 dialling, 3 alerting, 4 incoming, 5 waiting
    int serial = 0;  // tells a call from a later one that reuses its index
    bool mpty = false;
    QString number;
    int type = 129;
};

}  // namespace dm::sim
