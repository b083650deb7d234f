/*
 * Reads and writes SIM phonebook names. Decoding turns each "80", "81" or "82" field into UCS2 hex
 * and passes it to ucs2ToName, which detects the code page and converts through the matching table
 * or map. Encoding builds the "80" form and, when it can, the "81" window form. It keeps the
 * shorter form and cuts the name from its end until it fits the SIM's limit.
 */
#include "codec/SimName.h"

#include "codec/GsmAlphabet.h"
#include "codec/Hex.h"
#include "codec/PduCodec.h"
#include "codec/TextConvert.h"

#include <optional>

namespace dm {

namespace {

QString ucs2ToName(const Deskmate& ctx, const QString& ucs2) {
    int32_t codePage = tz_detect_code_page(ctx, ucs2);
    if (codePage == kCodePageChinese)
        codePage = ctx.gstrLanguageCode == u"CHT" ? kCodePageTraditional : kCodePageSimplified;
    if (codePage == kCodePageSimplified) return tz_ucs2_to_text_sc(ctx, ucs2);
    if (codePage == kCodePageTraditional) return tz_ucs2_to_text_tc(ctx, ucs2);
    return tz_ucs2_to_text(ctx, ucs2, codePage);
}

// "81" and "82": octets below 0x80 are GSM default alphabet characters, the others are
// offsets from the base.
QString windowToUcs2(QStringView field, qsizetype countPos, qsizetype basePos, int base) {
    // The count octet bounds the loop, which also stops at the end of the field or at a non-hex
    // octet; an unreadable count (-1) gives an empty result.
    const int count = hexOctetAt(field, countPos);
    QString ucs2;
    for (int i = 0; i < count; ++i) {
        const qsizetype pos = basePos + 2 * i;
        if (pos + 2 > field.size()) break;
        const int c = hexOctetAt(field, pos);
        if (c < 0) break;
        appendHexWord(ucs2, c < 0x80 ? gsmCharOf(uint8_t(c)) : unsigned(base + c - 0x80));
    }
    return ucs2;
}

// The "81" form of name, when its characters outside the GSM alphabet share one window.
std::optional<QString> windowForm(QStringView name) {
    int window = -1;
    QString octets;
    for (QChar c : name) {
        const int code = gsmCodeOf(c.unicode());
        if (code >= 0 && code < 0x80) {
            appendHexOctet(octets, unsigned(code));
            continue;
        }
        // The window is the first such character's value divided by 0x80: Hebrew U+05D0 gives
        // window 0x0B and octet 0x80 + (0x5D0 - 0x580) = 0xD0. A window above 0xFF cannot fit its
        // octet.
        if (window < 0) window = c.unicode() / 0x80;
        if (c.unicode() / 0x80 != window || window > 0xFF) return std::nullopt;
        appendHexOctet(octets, 0x80u + (c.unicode() - unsigned(window) * 0x80));
    }
    QString form = QStringLiteral("81");
    appendHexOctet(form, unsigned(name.size()));
    appendHexOctet(form, unsigned(qMax(window, 0)));
    return form + octets;
}

QString shortestForm(const Deskmate& ctx, QStringView name) {
    const QString ucs2 = QStringLiteral("80") + textToUcs2(ctx, name, codePageOfLanguage(ctx.gstrLanguageCode));
    const auto window = windowForm(name);
    // The window form wins only when strictly shorter.
    return window && window->size() < ucs2.size() ? *window : ucs2;
}

}  // namespace

QString tz_sim_name_decode(const Deskmate& ctx, const QString& field) {
    if (field.startsWith(u"80")) {
        // The SIM pads with FF octets; a character's own FF (U+4EFF, U+FF0C) is not padding.
        QString ucs2;
        for (qsizetype i = 2; i + 4 <= field.size(); i += 4) {
            const QStringView group = QStringView(field).sliced(i, 4);
            if (group.compare(u"FFFF", Qt::CaseInsensitive) == 0) break;
            ucs2 += group;
        }
        return ucs2ToName(ctx, ucs2);
    }
    if (field.startsWith(u"81"))
        return ucs2ToName(ctx, windowToUcs2(field, 2, 6, qMax(hexOctetAt(field, 4), 0) * 0x80));
    if (field.startsWith(u"82")) return ucs2ToName(ctx, windowToUcs2(field, 2, 8, qMax(hexWordAt(field, 4), 0)));
    return field;
}

QString tz_sim_name_encode(const Deskmate& ctx, const QString& name, int maxOctets) {
    if (codePageOfLanguage(ctx.gstrLanguageCode) == kCodePageNone || !tz_has_extended_chars(name)) return name;
    QStringView rest(name);
    for (;;) {
        const QString form = shortestForm(ctx, rest);
        if (maxOctets <= 0 || form.size() / 2 <= maxOctets || rest.isEmpty()) return form;
        // Each pass rebuilds the best form for the shorter name and cuts a whole surrogate pair at
        // once; a name cut to nothing returns its bare form even over the limit.
        rest.chop(rest.size() >= 2 && rest.back().isLowSurrogate() ? 2 : 1);
    }
}

}  // namespace dm
