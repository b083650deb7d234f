/*
 * Handles long messages. It reads and writes the concatenation element of a user data header,
 * advances the one-octet reference counter, splits a text to send into parts, and joins received
 * parts again for the SIM list. split alone works out part boundaries; the size, count and
 * part-text functions each call it, so every call splits the whole text again. Joining matches
 * parts by sender number and reference, reading each entry's raw user data through tz_concat_info.
 */
#include "codec/Concat.h"

#include "codec/GsmAlphabet.h"
#include "codec/Hex.h"
#include "codec/PduCodec.h"

namespace dm {

std::optional<ConcatInfo> tz_concat_info(QStringView raw) {
    const int headerLength = hexOctetAt(raw, 0);
    // The first octet is the header length. The raw data must hold it plus that many octets, for
    // example 12 hex characters when the length is 5. A length of zero, or one that cannot be
    // read, gives no info.
    if (headerLength <= 0 || raw.size() < 2 * (headerLength + 1)) return std::nullopt;
    qsizetype pos = 2;
    const qsizetype end = 2 * (headerLength + 1);
    // Walks the elements (identifier, length, data) to the header's end. An element whose data
    // would run past the end makes the whole header unreadable.
    while (pos + 4 <= end) {
        const int element = hexOctetAt(raw, pos);
        const int length = hexOctetAt(raw, pos + 2);
        if (element < 0 || length < 0 || pos + 4 + 2 * length > end) return std::nullopt;
        const qsizetype data = pos + 4;
        if (element == 0x00 && length == 3) {
            ConcatInfo info{hexOctetAt(raw, data), hexOctetAt(raw, data + 2), hexOctetAt(raw, data + 4)};
            // A concatenation element with an unreadable octet is passed over, and the walk goes
            // on to later elements.
            if (info.reference >= 0 && info.count >= 0 && info.part >= 0) return info;
        } else if (element == 0x08 && length == 4) {
            // Element 08 holds a 16-bit reference in two octets, so the count and part sit 4 and 6
            // hex characters after the data start.
            ConcatInfo info{hexWordAt(raw, data), hexOctetAt(raw, data + 4), hexOctetAt(raw, data + 6)};
            if (info.reference >= 0 && info.count >= 0 && info.part >= 0) return info;
        }
        pos = data + 2 * length;
    }
    return std::nullopt;
}

QString tz_concat_header(int reference, int count, int part, bool sevenBit) {
    // For example, reference 7, count 3, part 2 give "050003070302", and 7-bit adds "00".
    QString header = QStringLiteral("050003");
    appendHexOctet(header, unsigned(reference));
    appendHexOctet(header, unsigned(count));
    appendHexOctet(header, unsigned(part));
    if (sevenBit) header += QStringLiteral("00");
    return header;
}

int16_t tz_next_concat_ref(const QVariant& storedRef) {
    // A null or invalid counter counts as 0, so the first reference is 1; 255 is followed by 0.
    const int stored = storedRef.isNull() || !storedRef.isValid() ? 0 : storedRef.toInt();
    return int16_t((stored + 1) & 0xFF);
}

namespace {

struct Split {
    MessageSize size;
    QList<qsizetype> bounds;  // start of every part, the text's end last
};

Split split(const Deskmate& ctx, const QString& text) {
    Split s;
    const bool ucs2 = tz_needs_ucs2(ctx, text);
    // A single message holds 160 septets or 70 units. A part loses room to its six-octet header:
    // seven septets with the fill bits (153), or three UTF-16 units (67).
    const qsizetype single = ucs2 ? 70 : 160;
    const qsizetype size = ucs2 ? 67 : 153;
    s.size.ucs2 = ucs2;
    s.size.units = ucs2 ? text.size() : gsmSeptetCount(text);
    s.bounds = {0};
    // A text that fits in one message keeps bounds {0, size}, which is one part.
    if (s.size.units > single) {
        qsizetype used = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // Width 2 is an extension character in 7-bit (code at or above 0x100), or a high
            // surrogate followed by a low one in UCS2.
            const bool pair = ucs2 ? c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                                   : gsmCodeOf(c.unicode()) >= 0x100;
            const qsizetype width = pair ? 2 : 1;
            // A character that would overflow the current part starts the next part at its own
            // index, so an escape pair or surrogate pair is never cut. For example, with 152
            // septets used, a '{' opens part 2.
            if (used + width > size) {
                s.bounds.append(i);
                used = 0;
            }
            used += width;
            // The low surrogate is stepped over so it is not measured again on its own.
            if (pair && ucs2) ++i;
        }
    }
    s.bounds.append(text.size());
    // The bounds include the text's end, so there is one fewer part than bounds.
    s.size.parts = int16_t(s.bounds.size() - 1);
    return s;
}

}  // namespace

MessageSize tz_message_size(const Deskmate& ctx, const QString& text) {
    return split(ctx, text).size;
}

int16_t tz_part_count(const Deskmate& ctx, const QString& text) {
    return split(ctx, text).size.parts;
}

QString tz_part_text(const Deskmate& ctx, const QString& text, int16_t part) {
    const QList<qsizetype> bounds = split(ctx, text).bounds;
    // Parts count from 1, so part 0 or a part past the last gives empty text.
    if (part < 1 || part >= bounds.size()) return {};
    return text.mid(bounds[part - 1], bounds[part] - bounds[part - 1]);
}

// Entry of the given part of a message, -1 when it has not arrived.
static qsizetype findPart(const QList<StoredPart>& entries, const QString& number, int reference, int part) {
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].number != number) continue;
        const auto info = tz_concat_info(entries[i].rawUserData);
        // The match uses number, reference and part only. When an entry repeats, the first one in
        // the list wins.
        if (info && info->reference == reference && info->part == part) return i;
    }
    return -1;
}

// The seven characters at the start of a part's text stand for its header.
static QString partBody(const StoredPart& entry) {
    return entry.text.mid(7);
}

QString tz_joined_text(const QList<StoredPart>& entries, qsizetype k) {
    const StoredPart& entry = entries[k];
    const auto info = tz_concat_info(entry.rawUserData);
    if (!info) return entry.text;
    // A later part shows empty text because part 1 carries the joined text.
    if (info->part != 1) return {};
    QString joined = partBody(entry);
    for (int p = 2; p <= info->count; ++p) {
        const qsizetype found = findPart(entries, entry.number, info->reference, p);
        // Parts that have not arrived are skipped, so the joined text can have gaps.
        if (found >= 0) joined += partBody(entries[found]);
    }
    return joined;
}

QList<int> tz_part_indexes(const QList<StoredPart>& entries, qsizetype k) {
    const StoredPart& entry = entries[k];
    QList<int> indexes{entry.index};
    const auto info = tz_concat_info(entry.rawUserData);
    // A single message or a later part gives only its own index.
    if (!info || info->part != 1) return indexes;
    for (int p = 2; p <= info->count; ++p) {
        const qsizetype found = findPart(entries, entry.number, info->reference, p);
        if (found >= 0) indexes.append(entries[found].index);
    }
    return indexes;
}

}  // namespace dm
