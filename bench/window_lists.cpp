// Opening the window and its options panel with the list files of a folder, as a user does: the
// time from creating the window to its first paint, the time from a click on "Options" to the
// panel's paint, and the peak memory. bench/window_lists.sh writes huge lists and runs it.
//
//   window_lists LIST_FOLDER
#include "app/main_window.h"
#include "tests/support/scripted_dialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_lists LIST_FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    testsupport::ScriptedDialogs dialogs;
    std::string folder = argv[1];
    if (!folder.ends_with('/')) {
        folder += '/';
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    app::MainWindow form(dialogs, folder);
    form.show();
    form.repaint();
    const Clock::time_point shown = Clock::now();
    QTest::mouseClick(form.findChild<QPushButton*>("btnOpt"), Qt::LeftButton);
    form.repaint();
    const Clock::time_point options = Clock::now();
    if (!dialogs.messages().empty()) {
        std::fprintf(stderr, "%s\n", dialogs.messages().front().text.toLocal8Bit().constData());
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("open_seconds %.4f\n", std::chrono::duration<double>(shown - start).count());
    std::printf("options_seconds %.4f\n", std::chrono::duration<double>(options - shown).count());
    std::printf("peak_mb %.1f\n", static_cast<double>(usage.ru_maxrss) / 1024);
    return 0;
}
