#pragma once

#include "platform/Deskmate.h"

#include <QString>
#include <QStringView>
#include <cstdint>

namespace dm {

// Code pages used as values by the message code.
enum : int32_t {
    kCodePageNone = 0,
    kCodePageThai = 874,
    kCodePageSimplified = 936,
    kCodePageTraditional = 950,
    kCodePageGreek = 1253,
    kCodePageHebrew = 1255,
    kCodePageArabic = 1256,
    kCodePageChinese = 88888,  // Chinese that both tables can represent
};

// "THAI" 874, "HEBREW" 1255, "CH" 936, "CHT" 950, any other language 0.
int32_t codePageOfLanguage(const QString& languageCode);

// Code page that received UCS2 hexadecimal needs: 874, 1253, 1255, 1256, a Chinese kind, or 0.
int32_t tz_detect_code_page(const Deskmate& ctx, const QString& ucs2Hex);
// 88888 when both Chinese tables hold every character, 936 or 950 when only one does, else 0.
int32_t tz_chinese_kind(const Deskmate& ctx, const QString& ucs2Hex);

// UCS2 hexadecimal to text by code page; code page 0 is detected first and handed back.
QString tz_ucs2_to_text(const Deskmate& ctx, const QString& ucs2Hex, int32_t& codePage);
QString tz_ucs2_to_text_sc(const Deskmate& ctx, const QString& ucs2Hex);
QString tz_ucs2_to_text_tc(const Deskmate& ctx, const QString& ucs2Hex);

// Text to UCS2 hexadecimal (four digits per character) by code page: the Chinese tables for
// 936 and 950, the Thai and Hebrew maps for 874 and 1255, the characters' own values otherwise.
QString textToUcs2(const Deskmate& ctx, QStringView text, int32_t codePage);
QString tz_text_to_ucs2_sc(const Deskmate& ctx, const QString& text);
QString tz_text_to_ucs2_tc(const Deskmate& ctx, const QString& text);

// Single look-ups in "xsc" or "xtc" (any other table name finds nothing).
// The Unicode value of a national code, 0 when there is no row.
int32_t tz_uc_from_nc(const Deskmate& ctx, const QString& table, int32_t nc);
// The character of the national code that a Unicode value has in the table, "?" when none.
QString tz_nc_from_uc(const Deskmate& ctx, const QString& table, int32_t uc);

// True when the text holds one of the characters that the stored copy always keeps as UCS2:
// á û õ ú ó.
bool tz_has_ucs2_only_chars(const QString& text);

}  // namespace dm
