#pragma once

#include <gtest/gtest.h>
#include <QCoreApplication>

namespace dm::test {

// The application object that serial ports, processes and media need; one per test program,
// deleted when the tests end, before the program exits.
inline void ensureCoreApp() {
    if (QCoreApplication::instance()) return;
    struct AppEnvironment : ::testing::Environment {
        void TearDown() override { delete QCoreApplication::instance(); }
    };
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);
}

}  // namespace dm::test
