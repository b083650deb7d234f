#pragma once

#include <gtest/gtest.h>
#include <QCoreApplication>

namespace dm::test {

// The application object of a test program: QCoreApplication for serial ports, processes and
// media, ensureApp<QApplication>() for widgets (offscreen under ctest). One per test program, deleted when
// the tests end, before the program exits, so that Qt releases its caches for the leak checker.
template <class App>
void ensureApp() {
    if (QCoreApplication::instance()) return;
    struct AppEnvironment : ::testing::Environment {
        void TearDown() override { delete QCoreApplication::instance(); }
    };
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    new App(argc, argv);
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);
}

inline void ensureCoreApp() {
    ensureApp<QCoreApplication>();
}

}  // namespace dm::test
