/*
 * Checks the national-code conversions: finding a code page from UCS2 hex, single lookups in the
 * Chinese tables, and the Thai and Hebrew single-byte maps. The Chinese tables (CodePageDb with
 * CodeTable Xsc and Xtc) and the Thai and Hebrew maps are compared with iconv's CP936, CP950,
 * CP874 and CP1255, one character at a time. The database is also checked to open only with the
 * right password.
 */
#include "CodecContext.h"
#include "codec/PduCodec.h"
#include "codec/TextConvert.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <QFile>
#include <string>

namespace dm {
namespace {

TEST(TextConvert, DetectsTheCodePage) {
    struct Case {
        QString hex;
        int32_t codePage;
    };
    // The hex is read in groups of four digits. 874 is Thai, 1255 Hebrew, 1253 Greek and 1256
    // Arabic. 936 means the characters are only in the simplified table, 950 only in Big5, and
    // 88888 in both Chinese tables. 0 covers plain Latin, a partial group, or a character that
    // neither table has.
    const Case cases[] = {
        {QStringLiteral("0E010E02"), 874},       {QStringLiteral("05D005D1"), 1255},
        {QStringLiteral("00480069"), 0},         {QStringLiteral("0E010E"), 0},  // not whole groups of four
        {QStringLiteral("03B103B2"), 1253},      {QStringLiteral("06270644"), 1256},
        {QStringLiteral("4F60597D0020"), 88888},  // 你好 and a space: both tables
        {QStringLiteral("8FD9"), 936},            // 这: simplified only
        {QStringLiteral("4F602574"), 950},        // 你 and a box-drawing sign only Big5 has
        {QStringLiteral("4F60D83DDE00"), 0},      // 你 and an emoji: neither table
        {QStringLiteral("4F600E01"), 874},        // the last range in the order wins
    };
    CodecContext c;
    for (const Case& k : cases) {
        EXPECT_EQ(tz_detect_code_page(c.ctx, k.hex), k.codePage) << k.hex.toStdString();
    }
}

TEST(TextConvert, ChineseOfEitherKindFollowsTheLanguage) {
    // Chinese found in both tables gives 950 only for CHT, while CH and EN both give 936.
    for (const auto& [language, expected] : {std::pair{"CH", 936}, std::pair{"CHT", 950}, std::pair{"EN", 936}}) {
        CodecContext c(QString::fromLatin1(language));
        int32_t codePage = 0;
        EXPECT_EQ(userDataToText(c.ctx, 2, u"4F60597D", 4, false, codePage), QStringLiteral("你好"));
        EXPECT_EQ(codePage, expected) << language;
    }
}

TEST(TextConvert, SingleLookups) {
    CodecContext c;
    EXPECT_EQ(tz_uc_from_nc(c.ctx, "xsc", 0xC4E3), 0x4F60);  // 你 in GBK
    EXPECT_EQ(tz_uc_from_nc(c.ctx, "xtc", 0xA741), 0x4F60);  // 你 in Big5
    EXPECT_EQ(tz_nc_from_uc(c.ctx, "xsc", 0x4F60), QStringLiteral("你"));
    // A character the table lacks comes back as '?'.
    EXPECT_EQ(tz_nc_from_uc(c.ctx, "xsc", 0x0E01), QStringLiteral("?"));
    // Only the known table names are used, so a name with anything added after a valid name gives
    // 0.
    EXPECT_EQ(tz_uc_from_nc(c.ctx, "xsc; drop table xsc", 0xC4E3), 0);
    EXPECT_EQ(tz_nc_from_uc(c.ctx, "other", 0x4F60), QStringLiteral("?"));
    // Each group of four converts on its own, so the Thai U+0E01, which the simplified table
    // lacks, becomes '?' between the others.
    EXPECT_EQ(tz_ucs2_to_text_sc(c.ctx, "4F600E010041"), QStringLiteral("你?A"));
    EXPECT_EQ(tz_text_to_ucs2_tc(c.ctx, "這a"), QStringLiteral("90190061"));
    // ó is outside the GSM alphabet, so the first text needs UCS2, and é is inside it, so the
    // second does not.
    EXPECT_TRUE(tz_has_ucs2_only_chars(QStringLiteral("Holó")));
    EXPECT_FALSE(tz_has_ucs2_only_chars(QStringLiteral("Hola é")));
}

// Every character iconv converts: national code -> Unicode, and Unicode -> the national code
// iconv writes for it.
void checkTable(CodePageDb& db, CodeTable table, const char* codePage, bool (*isTrail)(int), int minimum) {
    iconv_t toUnicode = iconv_open("UTF-32LE", codePage);
    iconv_t fromUnicode = iconv_open(codePage, "UTF-32LE");
    ASSERT_NE(toUnicode, iconv_t(-1));
    auto convert = [](iconv_t cd, std::string in) {
        // Null arguments reset the conversion state, so each conversion starts fresh.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char out[16];
        char* inPtr = in.data();
        char* outPtr = out;
        size_t inLeft = in.size(), outLeft = sizeof out;
        // A failed or partial conversion returns an empty string, and the caller then skips that
        // code by its size.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft) return std::string();
        return std::string(out, outPtr);
    };
    int checked = 0;
    for (int nc = 0x81; nc <= 0xFEFE; ++nc) {
        // On the first pass nc jumps to 0x8140, so the scan runs over two-byte codes with lead
        // bytes from 0x81 upward.
        if (nc < 0x8100 && nc > 0x80) nc = 0x8140;
        // Codes whose low byte is not a trail byte for the page are skipped.
        if (nc >= 0x100 && !isTrail(nc & 0xFF)) continue;
        const std::string bytes = nc < 0x100 ? std::string(1, char(nc)) : std::string{char(nc >> 8), char(nc & 0xFF)};
        const std::string utf32 = convert(toUnicode, bytes);
        // Only codes that iconv turns into exactly one UTF-32 character are compared.
        if (utf32.size() != 4) continue;
        // UTF-32LE is little-endian, so the first three bytes form the code point.
        const int uc = uint8_t(utf32[0]) | uint8_t(utf32[1]) << 8 | uint8_t(utf32[2]) << 16;
        // Characters above U+FFFF are left out.
        if (uc > 0xFFFF) continue;
        const std::string back = convert(fromUnicode, utf32);
        // Several national codes can map to one character, so the reverse lookup must match the
        // code iconv writes back, not the code the scan started from.
        const int preferred = back.size() == 1 ? uint8_t(back[0]) : uint8_t(back[0]) << 8 | uint8_t(back[1]);
        ASSERT_EQ(db.ucFromNc(table, nc), uc) << codePage << " " << std::hex << nc;
        ASSERT_EQ(db.ncFromUc(table, uc), preferred) << codePage << " " << std::hex << uc;
        ++checked;
    }
    // The count depends only on iconv, so the minimum shows that enough characters were actually
    // compared.
    EXPECT_GE(checked, minimum);
    iconv_close(toUnicode);
    iconv_close(fromUnicode);
}

TEST(TextConvert, ChineseTablesHoldEveryConvertibleCharacter) {
    CodecContext c;
    ASSERT_TRUE(c.ctx.codePageDb->isOpen());
    // The trail-byte rules differ: CP936 takes 0x40 to 0xFE except 0x7F, and CP950 takes 0x40 to
    // 0x7E and 0xA1 to 0xFE.
    checkTable(
        *c.ctx.codePageDb, CodeTable::Xsc, "CP936", [](int t) { return t >= 0x40 && t != 0x7F && t != 0xFF; }, 21000);
    checkTable(
        *c.ctx.codePageDb, CodeTable::Xtc, "CP950",
        [](int t) { return (t >= 0x40 && t <= 0x7E) || (t >= 0xA1 && t <= 0xFE); }, 13000);
}

TEST(TextConvert, ThaiAndHebrewMapsCoverEveryPrintableCharacter) {
    CodecContext c;
    for (const auto& [codePage, map] : {std::pair{"CP874", c.ctx.thaiMap}, std::pair{"CP1255", c.ctx.hebrewMap}}) {
        iconv_t cd = iconv_open("UTF-32LE", codePage);
        int covered = 0;
        for (int code = 0x20; code <= 0xFF; ++code) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            char in[1] = {char(code)};
            char out[16];
            char *inPtr = in, *outPtr = out;
            size_t inLeft = 1, outLeft = sizeof out;
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1)) continue;
            // The flush call writes out any output still held in the conversion state before the
            // size check.
            iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
            // Bytes that do not give a single UTF-32 character are skipped.
            if (outPtr - out != 4) continue;
            const int uc = uint8_t(out[0]) | uint8_t(out[1]) << 8;
            // DEL and the C1 controls are not required in the maps.
            if (uc == 0x7F || (uc >= 0x80 && uc <= 0x9F)) continue;
            EXPECT_EQ(map->unicodeOf(code), uc) << codePage << " " << code;
            EXPECT_EQ(map->codeOf(uc), code) << codePage << " " << code;
            ++covered;
        }
        iconv_close(cd);
        // At least 180 printable bytes must map in each page.
        EXPECT_GE(covered, 180) << codePage;
    }
    // Even with page 874, the Hebrew letter is written as its Unicode value, 05D0.
    EXPECT_EQ(textToUcs2(c.ctx, QStringLiteral("กא"), 874), QStringLiteral("0E0105D0"));
}

TEST(TextConvert, MissingMapLeavesItEmpty) {
    CodeMap map;
    map.insert(1, 2);
    // Loading fails and the map is left empty, so the entry put in before is gone.
    EXPECT_FALSE(tz_load_code_map(QStringLiteral("/nonexistent/thai.bin"), map));
    EXPECT_TRUE(map.isEmpty());
}

TEST(TextConvert, CodePageDatabaseChecksItsPassword) {
    const QString path = QStringLiteral(DM_STAGE_DIR "/DB/tm4470_.mdb");
    CodePageDb db;
    // A wrong password fails and leaves the database closed.
    EXPECT_FALSE(db.open(path, QStringLiteral("wrong")));
    EXPECT_FALSE(db.isOpen());
    // Lookups on a closed database return -1.
    EXPECT_EQ(db.ucFromNc(CodeTable::Xsc, 0xC4E3), -1);
    // A missing file fails even with the right password.
    EXPECT_FALSE(db.open(QStringLiteral("/nonexistent/tm4470_.mdb"), QStringLiteral("m3rlin0ak")));
    EXPECT_TRUE(db.open(path, QStringLiteral("m3rlin0ak")));
    // Only a salted hash is kept in the file.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("m3rlin0ak"));
}

}  // namespace
}  // namespace dm
