#pragma once

#include <QByteArray>

namespace dm::test {

// What a registered Wavecom modem answers to the commands of the start-up and network
// services; everything else is accepted.
inline QByteArray wavecomAnswer(const QByteArray& command) {
    if (command == "AT+CREG?") return "\r\n+CREG: 0,1\r\n\r\nOK\r\n";
    if (command == "AT+CGREG?") return "\r\n+CGREG: 0,1\r\n\r\nOK\r\n";
    if (command == "AT+COPS=3,0;+COPS?") return "\r\n+COPS: 0,0,\"Orange F\"\r\n\r\nOK\r\n";
    if (command == "AT+CLIP?") return "\r\n+CLIP: 1,2\r\n\r\nOK\r\n";
    if (command == "AT+VGR?") return "\r\n+VGR: 64\r\n\r\nOK\r\n";
    if (command == "AT+CBST?") return "\r\n+CBST: 0,0,1\r\n\r\nOK\r\n";
    if (command == "AT+WOPN=0,20801") return "\r\n+WOPN: 0,\"Orange France\"\r\n\r\nOK\r\n";
    return "\r\nOK\r\n";
}

}  // namespace dm::test
