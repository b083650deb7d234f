#pragma once

#include <QApplication>

namespace dm::test {

// The widget application of a test program (offscreen under ctest); one per test program.
inline void ensureGuiApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

}  // namespace dm::test
