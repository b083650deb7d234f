#pragma once

#include <QCoreApplication>

namespace dm::test {

// The application object that serial ports, processes and media need; one per test program.
inline void ensureCoreApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

}  // namespace dm::test
