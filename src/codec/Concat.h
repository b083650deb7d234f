#pragma once

#include "platform/Deskmate.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace dm {

// What a concatenation element of a user data header says.
struct ConcatInfo {
    int reference = 0;  // 8-bit (element 00) or 16-bit (element 08)
    int count = 0;
    int part = 0;
};

// Reads the concatenation element from the user data header at the start of raw user data
// (hexadecimal). Any element position and both reference sizes are understood.
std::optional<ConcatInfo> tz_concat_info(QStringView rawUserData);

// The header for one part: "050003" + reference + count + part, with the "00" fill octet that
// a 7-bit part needs so that the header and its fill bits take exactly seven septets.
QString tz_concat_header(int reference, int count, int part, bool sevenBit);

// The reference for the next long message from the stored counter (null counts as 0), kept
// within one octet: 255 is followed by 0. The caller writes the result back at once.
int16_t tz_next_concat_ref(const QVariant& storedRef);

// Splitting a text to send: one message up to 160 septets (7-bit) or 70 characters (UCS2),
// else parts of at most 153 septets or 67 characters. An extension character counts two
// septets and is never cut from its escape, a surrogate pair is never cut either.
int16_t tz_part_count(const Deskmate& ctx, const QString& text);
// Part number 1..count; empty past the last part.
QString tz_part_text(const Deskmate& ctx, const QString& text, int16_t part);

// How a text travels: UCS2 or 7-bit, its length in what fills a message (septets for 7-bit, an
// extension character counting two; UTF-16 units for UCS2) and its parts, as tz_part_count.
struct MessageSize {
    bool ucs2 = false;
    qsizetype units = 0;
    int16_t parts = 1;
};
MessageSize tz_message_size(const Deskmate& ctx, const QString& text);

// One stored message as the SIM list keeps it.
struct StoredPart {
    QString number;
    QString rawUserData;  // undecoded user data (SMSRawdata)
    QString text;         // decoded text; a part's text starts with the seven header characters
    int index = 0;        // storage index on the SIM
};

// The text the list shows for entry k: its own text for a single message, the texts of all
// parts found (same sender, same reference) for part 1, the empty text for a later part.
QString tz_joined_text(const QList<StoredPart>& entries, qsizetype k);
// Storage indexes of entry k's message: its own and, for part 1, those of its later parts.
QList<int> tz_part_indexes(const QList<StoredPart>& entries, qsizetype k);

}  // namespace dm
