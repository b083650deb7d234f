/*
 * Converts between UCS2 hexadecimal and text through the program's national code tables: the
 * Chinese tables of the code-page database and the Thai and Hebrew maps. A character is sent on a
 * round trip through its table or map, so what comes out is what that code page can hold.
 * tz_detect_code_page chooses the code page from the characters present, and tz_chinese_kind
 * narrows Chinese to simplified or traditional.
 */
#include "codec/TextConvert.h"

#include "codec/CodeMap.h"
#include "codec/CodePageDb.h"
#include "codec/Hex.h"

#include <optional>

namespace dm {

namespace {

std::optional<CodeTable> tableOf(const QString& name) {
    if (name.compare(u"xsc", Qt::CaseInsensitive) == 0) return CodeTable::Xsc;
    if (name.compare(u"xtc", Qt::CaseInsensitive) == 0) return CodeTable::Xtc;
    return std::nullopt;
}

int ncFromUc(const Deskmate& ctx, CodeTable table, int uc) {
    // Without a code-page database every lookup gives -1.
    return ctx.codePageDb ? ctx.codePageDb->ncFromUc(table, uc) : -1;
}

int ucFromNc(const Deskmate& ctx, CodeTable table, int nc) {
    return ctx.codePageDb ? ctx.codePageDb->ucFromNc(table, nc) : -1;
}

// The character a Unicode value becomes after a trip through the table's national code,
// -1 when the table cannot represent it.
int throughTable(const Deskmate& ctx, CodeTable table, int uc) {
    const int nc = ncFromUc(ctx, table, uc);
    return nc < 0 ? -1 : ucFromNc(ctx, table, nc);
}

const CodeMap* mapOf(const Deskmate& ctx, int32_t codePage) {
    if (codePage == kCodePageThai) return ctx.thaiMap.get();
    if (codePage == kCodePageHebrew) return ctx.hebrewMap.get();
    return nullptr;
}

// A value the map holds goes through its code-page byte; anything else keeps its own value,
// so no character of a received message is lost.
int throughMap(const CodeMap* map, int uc) {
    if (!map) return uc;
    const int code = map->codeOf(uc);
    const int back = code < 0 ? -1 : map->unicodeOf(code);
    return back < 0 ? uc : back;
}

QString ucs2ToChinese(const Deskmate& ctx, QStringView hex, CodeTable table) {
    QString out;
    out.reserve(hex.size() / 4);
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
        const int value = hexWordAt(hex, i);
        if (value < 0) continue;
        // Values up to 128 pass unchanged; the others go through the table and become "?" when it
        // cannot hold them. A group that is not hex is skipped and a trailing partial group
        // ignored.
        if (value <= 128) {
            out += QChar(char16_t(value));
        } else {
            const int uc = throughTable(ctx, table, value);
            out += uc < 0 ? QChar(u'?') : QChar(char16_t(uc));
        }
    }
    return out;
}

QString ucs2ToMapped(QStringView hex, const CodeMap* map) {
    QString out;
    out.reserve(hex.size() / 4);
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
        const int value = hexWordAt(hex, i);
        if (value >= 0) out += QChar(char16_t(throughMap(map, value)));
    }
    return out;
}

CodeTable tableOfCodePage(const Deskmate& ctx, int32_t codePage) {
    if (codePage == kCodePageChinese) return ctx.gstrLanguageCode == u"CHT" ? CodeTable::Xtc : CodeTable::Xsc;
    // Any code page but traditional, or Chinese under CHT, selects the simplified table;
    // textToUcs2 uses it only for Chinese code pages.
    return codePage == kCodePageTraditional ? CodeTable::Xtc : CodeTable::Xsc;
}

}  // namespace

int32_t codePageOfLanguage(const QString& languageCode) {
    if (languageCode == u"THAI") return kCodePageThai;
    if (languageCode == u"HEBREW") return kCodePageHebrew;
    if (languageCode == u"CH") return kCodePageSimplified;
    if (languageCode == u"CHT") return kCodePageTraditional;
    return kCodePageNone;
}

int32_t tz_chinese_kind(const Deskmate& ctx, const QString& ucs2Hex) {
    bool simplified = true;
    bool traditional = true;
    // A table stays a candidate only while every readable character has a national code in it; the
    // scan stops once both are ruled out, and empty input leaves both standing.
    for (qsizetype i = 0; i + 4 <= ucs2Hex.size() && (simplified || traditional); i += 4) {
        const int value = hexWordAt(ucs2Hex, i);
        if (value < 0) continue;
        simplified = simplified && ncFromUc(ctx, CodeTable::Xsc, value) >= 0;
        traditional = traditional && ncFromUc(ctx, CodeTable::Xtc, value) >= 0;
    }
    if (simplified && traditional) return kCodePageChinese;
    if (simplified) return kCodePageSimplified;
    if (traditional) return kCodePageTraditional;
    return kCodePageNone;
}

int32_t tz_detect_code_page(const Deskmate& ctx, const QString& ucs2Hex) {
    // A length that is not a whole number of four-digit groups gives none.
    if (ucs2Hex.size() % 4 != 0) return kCodePageNone;
    bool thai = false, hebrew = false, arabic = false, greek = false, chinese = false;
    for (qsizetype i = 0; i < ucs2Hex.size(); i += 4) {
        const int value = hexWordAt(ucs2Hex, i);
        // Unreadable groups (-1) fall under this test too and are skipped.
        if (value <= 128) continue;
        thai = thai || (value >= 0x0E00 && value <= 0x0E7F);
        hebrew = hebrew || (value >= 0x0590 && value <= 0x05FF);
        arabic = arabic || (value >= 0x0600 && value <= 0x06FF);
        greek = greek || (value >= 0x0370 && value <= 0x03FF);
        chinese = chinese || value >= 0x4E00;
    }
    int32_t codePage = kCodePageNone;
    if (chinese) codePage = tz_chinese_kind(ctx, ucs2Hex);
    // Later tests win, Arabic over Hebrew, Greek, Thai and Chinese in that order, so a text mixing
    // Thai and Hebrew is Hebrew. Any value from 0x4E00 up counts as Chinese.
    if (thai) codePage = kCodePageThai;
    if (greek) codePage = kCodePageGreek;
    if (hebrew) codePage = kCodePageHebrew;
    if (arabic) codePage = kCodePageArabic;
    return codePage;
}

QString tz_ucs2_to_text(const Deskmate& ctx, const QString& ucs2Hex, int32_t& codePage) {
    // A code page of none is detected and written back to the caller.
    if (codePage == kCodePageNone) codePage = tz_detect_code_page(ctx, ucs2Hex);
    switch (codePage) {
        case kCodePageChinese:
        case kCodePageSimplified:
        case kCodePageTraditional:
            return ucs2ToChinese(ctx, ucs2Hex, tableOfCodePage(ctx, codePage));
        default:
            // Thai and Hebrew through their maps; every other code page (Greek and Arabic
            // included) shows the characters by their Unicode values.
            return ucs2ToMapped(ucs2Hex, mapOf(ctx, codePage));
    }
}

QString tz_ucs2_to_text_sc(const Deskmate& ctx, const QString& ucs2Hex) {
    return ucs2ToChinese(ctx, ucs2Hex, CodeTable::Xsc);
}

QString tz_ucs2_to_text_tc(const Deskmate& ctx, const QString& ucs2Hex) {
    return ucs2ToChinese(ctx, ucs2Hex, CodeTable::Xtc);
}

QString textToUcs2(const Deskmate& ctx, QStringView text, int32_t codePage) {
    const bool chinese =
        codePage == kCodePageSimplified || codePage == kCodePageTraditional || codePage == kCodePageChinese;
    const CodeTable table = tableOfCodePage(ctx, codePage);
    const CodeMap* map = mapOf(ctx, codePage);
    QString out;
    out.reserve(text.size() * 4);
    for (QChar c : text) {
        int value = c.unicode();
        // For Chinese, values above 255 round-trip through the table and keep their own value when
        // it has no code; Thai and Hebrew go through their maps; each UTF-16 unit then becomes
        // four hex digits.
        if (chinese && value > 255) {
            const int uc = throughTable(ctx, table, value);
            if (uc >= 0) value = uc;
        } else if (map) {
            value = throughMap(map, value);
        }
        appendHexWord(out, unsigned(value));
    }
    return out;
}

QString tz_text_to_ucs2_sc(const Deskmate& ctx, const QString& text) {
    return textToUcs2(ctx, text, kCodePageSimplified);
}

QString tz_text_to_ucs2_tc(const Deskmate& ctx, const QString& text) {
    return textToUcs2(ctx, text, kCodePageTraditional);
}

int32_t tz_uc_from_nc(const Deskmate& ctx, const QString& table, int32_t nc) {
    const auto t = tableOf(table);
    const int uc = t ? ucFromNc(ctx, *t, nc) : -1;
    // An unknown table name or a code with no character gives 0.
    return uc < 0 ? 0 : uc;
}

QString tz_nc_from_uc(const Deskmate& ctx, const QString& table, int32_t uc) {
    const auto t = tableOf(table);
    const int back = t ? throughTable(ctx, *t, uc) : -1;
    // The character comes back after a round trip through the table, or "?" when it has no
    // national code.
    return back < 0 ? QStringLiteral("?") : QString(QChar(char16_t(back)));
}

bool tz_has_ucs2_only_chars(const QString& text) {
    // Returns on the first character equal to one of the five listed code points.
    for (QChar c : text) switch (c.unicode()) {
            case 0xE1:
            case 0xFB:
            case 0xF5:
            case 0xFA:
            case 0xF3:
                return true;
            default:
                break;
        }
    return false;
}

}  // namespace dm
