#pragma once

#include <gtest/gtest.h>
#include <QApplication>

namespace dm::test {

// The widget application of a test program (offscreen under ctest). It is deleted when the
// tests end, before the program exits, so that Qt releases its font caches.
inline void ensureGuiApp() {
    if (QCoreApplication::instance()) return;
    struct AppEnvironment : ::testing::Environment {
        void TearDown() override { delete QCoreApplication::instance(); }
    };
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);
}

}  // namespace dm::test
