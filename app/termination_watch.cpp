#include "app/termination_watch.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace app {

namespace {

constexpr int WatchedSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t WatchedCount = std::size(WatchedSignals);

// The write end of the newest watch's pipe, which the handler may read at any moment.
std::atomic<int> g_pipe{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// The handlers from before the first watch, put back when it goes.
struct sigaction g_previous[WatchedCount];
bool g_replaced[WatchedCount];

extern "C" void NoteSignal(int signal) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds a request.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe.load(), &number, 1);
    errno = savedErrno;
}

void InstallHandlers() {
    for (std::size_t i = 0; i < WatchedCount; ++i) {
        g_replaced[i] = false;
        if (::sigaction(WatchedSignals[i], nullptr, &g_previous[i]) != 0 ||
            g_previous[i].sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = NoteSignal;
        // System calls that the signal interrupts go on, as they did before it was watched.
        action.sa_flags = SA_RESTART;
        ::sigemptyset(&action.sa_mask);
        g_replaced[i] = ::sigaction(WatchedSignals[i], &action, nullptr) == 0;
    }
}

void RestoreHandlers() {
    for (std::size_t i = 0; i < WatchedCount; ++i) {
        if (g_replaced[i]) {
            ::sigaction(WatchedSignals[i], &g_previous[i], nullptr);
        }
    }
}

} // namespace

TerminationWatch::TerminationWatch(QObject* parent) : QObject(parent) {
    // Without a pipe the signals keep acting as they did.
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationWatch::takeSignals);
    m_outerPipe = g_pipe.exchange(m_pipe[1]);
    if (m_outerPipe < 0) {
        InstallHandlers();
    }
}

TerminationWatch::~TerminationWatch() {
    if (m_pipe[0] < 0) {
        return;
    }
    if (m_outerPipe < 0) {
        RestoreHandlers();
    }
    g_pipe.store(m_outerPipe);
    delete m_notifier;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void TerminationWatch::endBy(int signal) {
    ::signal(signal, SIG_DFL);
    sigset_t only;
    ::sigemptyset(&only);
    ::sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

void TerminationWatch::takeSignals() {
    unsigned char number = 0;
    while (::read(m_pipe[0], &number, 1) == 1) {
        emit requested(number);
    }
}

} // namespace app
