#pragma once

#include <QObject>

class QSocketNotifier;

namespace app {

// Turns an interrupt (SIGINT), SIGTERM or SIGHUP into `requested`, delivered by the event loop,
// so that the window can first end what it is writing, whose atomic writer removes its temporary
// file, and then end as the signal would have (endBy). Signals that were ignored at start stay
// ignored. Watches live one inside another; the newest one takes the signals.
class TerminationWatch : public QObject {
    Q_OBJECT
public:
    explicit TerminationWatch(QObject* parent = nullptr);
    ~TerminationWatch() override;
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;

    // Ends the process as `signal` does by default.
    [[noreturn]] static void endBy(int signal);

signals:
    void requested(int signal);

private:
    void takeSignals();

    int m_pipe[2] = {-1, -1}; // the handler writes the signal's number, the event loop reads it
    int m_outerPipe = -1;     // where signals went before this watch, -1 for nowhere
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace app
