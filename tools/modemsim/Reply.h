#pragma once

#include <QByteArray>
#include <QList>

namespace dm::sim {

// What one command of a line answers: information lines and a final result.
struct Reply {
    // InfoOnly: the information lines are the whole answer, with no final result after them.
    enum class Final { Ok, Error, Cme, Cms, Text, None, Prompt, InfoOnly };
    QList<QByteArray> info;
    Final final = Final::Ok;
    int code = 0;        // +CME / +CMS error number
    QByteArray text;     // a final result of its own ("NO CARRIER")
    qint64 delayMs = 0;  // the command takes that long before it answers (network searches)

    static Reply ok(QList<QByteArray> info = {}) { return {std::move(info), Final::Ok, 0, {}, 0}; }
    static Reply error() { return {{}, Final::Error, 0, {}, 0}; }
    static Reply cme(int code) { return {{}, Final::Cme, code, {}, 0}; }
    static Reply cms(int code) { return {{}, Final::Cms, code, {}, 0}; }
    static Reply result(QByteArray text) { return {{}, Final::Text, 0, std::move(text), 0}; }
    static Reply none() { return {{}, Final::None, 0, {}, 0}; }
    static Reply prompt() { return {{}, Final::Prompt, 0, {}, 0}; }
    static Reply infoOnly(QList<QByteArray> info) { return {std::move(info), Final::InfoOnly, 0, {}, 0}; }
    bool failed() const { return final == Final::Error || final == Final::Cme || final == Final::Cms; }
};

// +CME and +CMS error numbers the modem uses.
namespace cme {
constexpr int kNotAllowed = 3;
constexpr int kNotSupported = 4;
constexpr int kPh = 5;
constexpr int kNoSim = 10;
constexpr int kSimPin = 11;
constexpr int kSimPuk = 12;
constexpr int kSimFailure = 13;
constexpr int kWrongPassword = 16;
constexpr int kSimPin2 = 17;
constexpr int kSimPuk2 = 18;
constexpr int kMemoryFull = 20;
constexpr int kInvalidIndex = 21;
constexpr int kNotFound = 22;
constexpr int kTextTooLong = 24;
constexpr int kDialStringTooLong = 26;
constexpr int kInvalidDialString = 27;
constexpr int kNoNetwork = 30;
constexpr int kNetworkNotAllowed = 32;
constexpr int kBusy = 515;  // the chipset's own code: initialisation or a command still in progress
}  // namespace cme

namespace cms {
constexpr int kNotAllowed = 302;
constexpr int kNotSupported = 303;
constexpr int kInvalidPduParameter = 304;
constexpr int kInvalidTextParameter = 305;
constexpr int kNoSim = 310;
constexpr int kSimPin = 311;
constexpr int kSimFailure = 313;
constexpr int kSimPuk = 316;
constexpr int kInvalidIndex = 321;
constexpr int kMemoryFull = 322;
constexpr int kSmscUnknown = 330;
constexpr int kNoNetwork = 331;
}  // namespace cms

}  // namespace dm::sim
