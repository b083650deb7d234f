#pragma once

#include "Deskmate.h"

#include <QString>
#include <QVariant>
#include <cstdint>

namespace dm {

// What a routine's error trap knows about the error it caught.
struct ErrInfo {
    int number = 0;
    QString source;
    QString description;
};

// The error file (<program folder>/<base name>.err): one report per trapped error.
void gFunct_ErrorReport(const Deskmate& ctx, const QString& module, const QString& routine, const ErrInfo& err = {});

// Mode 1 shows a message box titled with VANTOR_DESKMATE, mode 2 appends to the log file, mode 3 both.
void gFunct_DispMsg(Deskmate& ctx, const QString& message, int style, int mode);

// The event file. The caller's text is replaced by the decorated line, as written.
void gFunct_Trace(const Deskmate& ctx, QString& message, int level);
void gFunct_Trace2(const Deskmate& ctx, QString& message);
// The same for a literal the caller does not need back.
void gFunct_TraceLine(const Deskmate& ctx, const QString& message, int level);

// PINs, PUKs and PIN2 inside AT commands, masked for the files: "AT+CPIN=1234" -> "AT+CPIN=****".
QString maskSecrets(const QString& text);

QString gFunct_CheckNull(const QVariant& value);
int16_t gFunct_GetPathFileName(const QString& path, QString& folder, QString& fileName);
int16_t gFunct_CopyFile(const QString& source, const QString& destFolder, const QString& destName);
int16_t gFunct_DeleteFile(const QString& path);

// Fills gcolText from <program folder>/ch_texts.ombu, lines "KEY=text;text;text" in UTF-8. The
// column follows the language code: 0 for CH, 2 for CHT, 1 for EN, THAI and HEBREW.
void Load_Text(const Deskmate& ctx);

// The text of a message key in the current language, found without regard to case; the key
// itself when the file lacks it or marks it "XXX" (not translated). An empty table is loaded
// first, so a missing texts file is looked for again at the next lookup.
QString Get_Text(const Deskmate& ctx, const QString& key);

}  // namespace dm
