#pragma once

#include <QString>

namespace dm {

// A printed document of text lines, as the panel prints a message or a business card.
class Printer {
  public:
    virtual ~Printer() = default;
    // Asks the user for the printer; false when the user cancels (nothing is printed then).
    virtual bool begin(const QString& documentName) = 0;
    // The font of the lines that follow; an empty family keeps the printer's default.
    virtual void setFont(const QString& family, int pointSize, bool bold) = 0;
    // One line (an empty text leaves an empty line); long lines wrap.
    virtual void printLine(const QString& text) = 0;
    // Ends the document and sends it; false when printing failed.
    virtual bool end() = 0;
};

}  // namespace dm
