#pragma once

#include "platform/Deskmate.h"

class QWidget;

namespace dm {

// Gives every control of the window the character set of gstrLanguageCode (222 Thai, 177
// Hebrew, 0 otherwise) as the property "fontCharset", and a font that shows the language's
// script when its present font cannot.
void SetWindowCharSet(const Deskmate& ctx, QWidget* window);

}  // namespace dm
