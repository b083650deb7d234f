#include "ExitSignal.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>

namespace dm {

namespace {

// A signal handler reaches nothing but this: the write end of the instance's socket pair.
volatile sig_atomic_t s_writeFd = -1;

void onTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(s_writeFd, &byte, 1);
}

}  // namespace

ExitSignal::ExitSignal(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), m_onSignal(std::move(onSignal)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_fds) != 0) return;
    m_notifier = new QSocketNotifier(m_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(m_fds[1], &byte, 1);
        // Exit runs once; a second signal during it changes nothing.
        m_notifier->setEnabled(false);
        if (m_onSignal) m_onSignal();
    });
    s_writeFd = m_fds[0];
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &m_previous);
}

ExitSignal::~ExitSignal() {
    if (m_fds[0] < 0) return;
    sigaction(SIGTERM, &m_previous, nullptr);
    s_writeFd = -1;
    delete m_notifier;
    ::close(m_fds[0]);
    ::close(m_fds[1]);
}

}  // namespace dm
