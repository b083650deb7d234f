/*
 * Tests Get_Text and SetWindowCharSet. Get_Text looks a key up in ch_texts.ombu in the program
 * folder and picks one of its semicolon-separated texts by ctx.gstrLanguageCode. SetWindowCharSet
 * sets a charset property on a window's controls by language. TextsProgram writes the texts file
 * and sets the language code before any lookup. The shipped texts file is checked against every
 * key the sources pass to Get_Text or keep for a later lookup, and against the keys listed in
 * text_keys.txt.
 */
#include "TempProgram.h"
#include "platform/LibFunction.h"
#include "shell/SetWindowCharSet.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>

using namespace dm;
using dm::test::TempProgram;

namespace {

struct TextsProgram : TempProgram {
    explicit TextsProgram(const QByteArray& texts, const QString& code = "EN") {
        write(binFile("ch_texts.ombu"), texts);
        ctx.gstrLanguageCode = code;
    }
};

// Each line tries one rule of the file format: comments, a duplicate key in another case, a key
// with a trailing space, an untranslated entry, a single column, a second "=" and a line with no
// "=".
const QByteArray kTexts =
    "# comment\n"
    "   # indented comment\n"
    "#\n"
    "\n"
    "STA_READY=A;B;C\n"
    "sta_ready=second;definition;ignored\n"
    "MBOX_SPACED =x;y;z\n"
    "MSG_UNTRANSLATED=XXX; XXX ;XXX\n"
    "MSG_SHORT=only\n"
    "MSG_CUT=a;b=c;d\n"
    "no equals sign here\n";

QSet<QString> fileKeys(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    QSet<QString> keys;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString t = line.trimmed();
        // The key is the text before the first "=", untrimmed and upper-cased; only lines that are
        // blank or start with "#" after trimming are skipped.
        if (!t.isEmpty() && !t.startsWith(u'#') && line.contains(u'=')) keys.insert(line.section(u'=', 0, 0).toUpper());
    }
    return keys;
}

}  // namespace

TEST(Texts, ColumnFollowsTheLanguage) {
    const struct {
        const char* code;
        const char* text;
    } cases[] = {{"EN", "B"}, {"THAI", "B"}, {"HEBREW", "B"}, {"CH", "A"}, {"CHT", "C"}, {"", "A"}};
    for (const auto& c : cases) {
        TextsProgram p(kTexts, c.code);
        EXPECT_EQ(Get_Text(p.ctx, "STA_READY"), c.text) << c.code;
    }
}

TEST(Texts, LookupRules) {
    TextsProgram p(kTexts);
    EXPECT_EQ(Get_Text(p.ctx, "sta_Ready"), "B");  // any case; the first definition stays
    // An entry whose chosen text is XXX, here with spaces around it, gives the key back.
    EXPECT_EQ(Get_Text(p.ctx, "MSG_UNTRANSLATED"), "MSG_UNTRANSLATED");
    EXPECT_EQ(Get_Text(p.ctx, "MSG_MISSING"), "MSG_MISSING");
    EXPECT_EQ(Get_Text(p.ctx, "MBOX_SPACED"), "MBOX_SPACED");  // the file defines "MBOX_SPACED "
    EXPECT_EQ(Get_Text(p.ctx, "MBOX_SPACED "), "y");
    EXPECT_EQ(Get_Text(p.ctx, "MSG_SHORT"), "");  // chosen column missing
    EXPECT_EQ(Get_Text(p.ctx, "MSG_CUT"), "b");   // a second "=" ends the texts
    EXPECT_EQ(Get_Text(p.ctx, "# comment"), "# comment");
    // Five entries are stored: STA_READY, "MBOX_SPACED ", MSG_UNTRANSLATED, MSG_SHORT and MSG_CUT;
    // the duplicate, the comments and the line without "=" add none.
    EXPECT_EQ(p.ctx.gcolText.size(), 5);
}

TEST(Texts, MissingFileGivesKeysAndIsLookedForAgain) {
    TextsProgram p("");
    QFile::remove(p.binFile("ch_texts.ombu"));
    // A missing file gives the key itself, and the failed load is not kept: writing the file makes
    // the next lookup find the text.
    EXPECT_EQ(Get_Text(p.ctx, "STA_READY"), "STA_READY");
    p.write(p.binFile("ch_texts.ombu"), kTexts);
    EXPECT_EQ(Get_Text(p.ctx, "STA_READY"), "B");
}

// Every key the program looks up and every key of the shipped list is in the texts file, in
// three columns, with the phonebook tree nodes equal to the status texts they are matched with.
TEST(Texts, ShippedFileHoldsEveryKeyInThreeLanguages) {
    const QString path = DM_SOURCE_DIR "/data/ch_texts.ombu";
    const QSet<QString> keys = fileKeys(path);

    // Keys passed to Get_Text, and literals of the key families kept in tables for a later lookup.
    QSet<QString> used;
    // The first alternative captures a quoted key passed to Get_Text; the second captures a
    // QStringLiteral of the listed key families anywhere in the sources.
    static const QRegularExpression lookup(QStringLiteral(
        R"re(Get_Text\(\s*[\w.>-]+\s*,\s*(?:QStringLiteral\()?"([^"]+)"|)re"
        R"re(QStringLiteral\("((?:FRM[A-Z]*|MBOX|MSGBOX|MSG|STA|SETTINGS|BIZCARD|SMS_BIZCARD)_[A-Za-z0-9_ !]+)"\))re"));
    QDirIterator it(DM_SOURCE_DIR "/src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (auto m = lookup.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();) {
            const auto hit = m.next();
            // An empty first capture means the second alternative matched.
            used.insert(hit.captured(1).isEmpty() ? hit.captured(2) : hit.captured(1));
        }
    }
    // Without this check, a pattern that found nothing would leave an empty set and the key check
    // would pass.
    EXPECT_TRUE(used.contains("MSG_OPEN_DB_ERR"));
    QFile listFile(DM_SOURCE_DIR "/tests/store/text_keys.txt");
    ASSERT_TRUE(listFile.open(QIODevice::ReadOnly | QIODevice::Text));
    for (const QString& key : QString::fromUtf8(listFile.readAll()).split(u'\n', Qt::SkipEmptyParts))
        if (!key.startsWith(u'#')) used.insert(key);
    for (const QString& key : used) EXPECT_TRUE(keys.contains(key.toUpper())) << "missing key: " << key.toStdString();

    for (const char* code : {"CH", "EN", "CHT"}) {
        SCOPED_TRACE(code);
        TempProgram p;
        ASSERT_TRUE(QFile::copy(path, p.binFile("ch_texts.ombu")));
        p.ctx.gstrLanguageCode = code;
        for (const QString& key : keys) {
            const QString text = Get_Text(p.ctx, key);
            // In each of the three columns every key has a text that is neither empty nor the key
            // itself.
            EXPECT_FALSE(text.isEmpty() || text == key) << key.toStdString();
        }
        EXPECT_EQ(Get_Text(p.ctx, "FRMPANEL_tvwSMSPhone_simphonebook"), Get_Text(p.ctx, "STA_SIM_PHONEBOOK"));
        EXPECT_EQ(Get_Text(p.ctx, "FRMPANEL_tvwSMSPhone_pcphonebook"), Get_Text(p.ctx, "STA_PC_PHONEBOOK"));
    }
    // Chinese columns are translated, not English copied.
    TempProgram en, ch, cht;
    for (TempProgram* p : {&en, &ch, &cht}) ASSERT_TRUE(QFile::copy(path, p->binFile("ch_texts.ombu")));
    ch.ctx.gstrLanguageCode = "CH";
    cht.ctx.gstrLanguageCode = "CHT";
    // Matches any character of the Han script.
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    for (const QString& key : keys) {
        EXPECT_TRUE(Get_Text(ch.ctx, key).contains(han)) << key.toStdString();
        EXPECT_TRUE(Get_Text(cht.ctx, key).contains(han)) << key.toStdString();
        EXPECT_FALSE(Get_Text(en.ctx, key).contains(han)) << key.toStdString();
    }
    // The CH and CHT columns differ for this key.
    EXPECT_NE(Get_Text(ch.ctx, "STA_PC_PHONEBOOK"), Get_Text(cht.ctx, "STA_PC_PHONEBOOK"));
}

TEST(SetWindowCharSet, EveryControlGetsTheCharsetOfTheLanguage) {
    int argc = 0;
    // Widgets need an application object.
    QApplication app(argc, nullptr);
    const struct {
        const char* code;
        int charset;
    } cases[] = {{"THAI", 222}, {"HEBREW", 177}, {"EN", 0}, {"CH", 0}, {"CHT", 0}, {"", 0}, {"XX", 0}};
    for (const auto& c : cases) {
        TempProgram p;
        p.ctx.gstrLanguageCode = c.code;
        p.ctx.gintTraceLevel = 2;
        QWidget window;
        auto* label = new QLabel(&window);
        auto* frame = new QWidget(&window);
        auto* edit = new QLineEdit(frame);
        SetWindowCharSet(p.ctx, &window);
        // The line edit sits inside the frame, so the charset has to reach nested controls too.
        for (QWidget* control : {static_cast<QWidget*>(label), frame, static_cast<QWidget*>(edit)})
            EXPECT_EQ(control->property("fontCharset"), QVariant(c.charset)) << c.code;
        // Each language logs this line at trace level 2.
        EXPECT_TRUE(p.events().contains("SetWindowCharSet: 4")) << c.code;
    }
}
