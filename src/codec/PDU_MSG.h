#pragma once

#include <QString>
#include <cstdint>

namespace dm {

// A decoded PDU. The six properties of the message store, plus what the decoder learns from
// the first octet so that callers can tell a draft from a received message and find a header.
class PDU_MSG {
  public:
    // Message type indicator of the first octet.
    enum Type : int16_t { Deliver = 0, Submit = 1, StatusReport = 2 };

    const QString& Message() const { return m_message; }
    void setMessage(const QString& value) { m_message = value; }
    const QString& TimeStamp() const { return m_timeStamp; }
    void setTimeStamp(const QString& value) { m_timeStamp = value; }
    // The originating address of a received message, the destination of a stored SUBMIT.
    const QString& SenderNumber() const { return m_senderNumber; }
    void setSenderNumber(const QString& value) { m_senderNumber = value; }
    const QString& DataCodingScheme() const { return m_dataCodingScheme; }
    void setDataCodingScheme(const QString& value) { m_dataCodingScheme = value; }
    int16_t DataCodingScheme_Alphabet() const { return m_alphabet; }
    void setDataCodingScheme_Alphabet(int16_t value) { m_alphabet = value; }
    int16_t DataLength() const { return m_dataLength; }
    void setDataLength(int16_t value) { m_dataLength = value; }

    Type messageType() const { return m_type; }
    void setMessageType(Type value) { m_type = value; }
    // The user-data-header indicator of the first octet.
    bool hasUserDataHeader() const { return m_hasHeader; }
    void setHasUserDataHeader(bool value) { m_hasHeader = value; }

  private:
    QString m_message;
    QString m_timeStamp;
    QString m_senderNumber;
    QString m_dataCodingScheme;
    int16_t m_alphabet = 0;
    int16_t m_dataLength = 0;
    Type m_type = Deliver;
    bool m_hasHeader = false;
};

}  // namespace dm
