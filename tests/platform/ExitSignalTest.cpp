#include "platform/ExitSignal.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <QEventLoop>
#include <QTimer>

using namespace dm;

namespace {

// SIGTERM reaches the callback on the event loop, once however often it comes, and the
// handling before comes back with the object gone.
TEST(ExitSignal, RunsTheCallbackOnTheEventLoopOnceAndRestoresTheHandling) {
    dm::test::ensureCoreApp();
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGTERM, &ignore, nullptr);
    {
        QEventLoop loop;
        int calls = 0;
        const ExitSignal terminated([&] {
            ++calls;
            QTimer::singleShot(0, &loop, [&] { loop.quit(); });
        });
        std::raise(SIGTERM);
        std::raise(SIGTERM);
        EXPECT_EQ(calls, 0);  // not inside the handler
        QTimer::singleShot(5000, &loop, [&] { loop.quit(); });
        loop.exec();
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1);
    }
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    signal(SIGTERM, SIG_DFL);
}

}  // namespace
