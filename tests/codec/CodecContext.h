#pragma once

#include "codec/CodeMap.h"
#include "codec/CodePageDb.h"
#include "platform/Deskmate.h"
#include "support/PrintQString.h"

#include <QTemporaryDir>
#include <memory>
#include <ostream>

namespace dm {

// A context with the staged code-page database and map files, in a language of the test's choice.
struct CodecContext {
    explicit CodecContext(const QString& language = QStringLiteral("EN")) {
        ctx.programFolder = dir.path();
        ctx.gstrLanguageCode = language;
        ctx.codePageDb = std::make_shared<CodePageDb>();
        ctx.codePageDb->open(QStringLiteral(DM_STAGE_DIR "/DB/tm4470_.mdb"), QStringLiteral("m3rlin0ak"));
        ctx.thaiMap = std::make_shared<CodeMap>();
        tz_load_code_map(QStringLiteral(DM_STAGE_DIR "/bin/thai.bin"), *ctx.thaiMap);
        ctx.hebrewMap = std::make_shared<CodeMap>();
        tz_load_code_map(QStringLiteral(DM_STAGE_DIR "/bin/hebrew.bin"), *ctx.hebrewMap);
    }
    QTemporaryDir dir;
    Deskmate ctx;
};

}  // namespace dm
