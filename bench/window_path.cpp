// The window's whole path as a user takes it, in one process: the real main window on the
// offscreen platform, a picture loaded through the dialog seam, a click on "Start Monunt ZTM" with
// the clock stopped when the time box is shown, a jump to the last line with its repaint, and
// "Save File". Prints one "name value" line per figure; bench/window_start.sh sets them beside
// tilvrane-cli convert of the same picture.
//
//   window_path PICTURE LIST_FOLDER OUTPUT
#include "app/main_window.h"
#include "tests/support/scripted_dialogs.h"
#include "widgets/text_view.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void Click(QWidget& form, const char* name) {
    QTest::mouseClick(form.findChild<QPushButton*>(name), Qt::LeftButton);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: window_path PICTURE LIST_FOLDER OUTPUT\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    testsupport::ScriptedDialogs dialogs;
    std::string folder = argv[2];
    if (!folder.ends_with('/')) {
        folder += '/';
    }
    app::MainWindow form(dialogs, folder);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        return 1;
    }

    dialogs.setNextFileName(QString::fromLocal8Bit(argv[1]));
    Click(form, "btnLoad");

    Clock::time_point boxShown{};
    dialogs.setWhileMessageShown([&boxShown](const auto&) { boxShown = Clock::now(); });
    const Clock::time_point clicked = Clock::now();
    Click(form, "btnMount");
    dialogs.setWhileMessageShown({});

    auto* view = form.findChild<widgets::TextView*>("mmZTM");
    view->setFocus();
    const Clock::time_point jump = Clock::now();
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    view->viewport()->repaint();
    const Clock::time_point jumped = Clock::now();

    dialogs.setNextFileName(QString::fromLocal8Bit(argv[3]));
    const Clock::time_point save = Clock::now();
    Click(form, "btnSave");
    const Clock::time_point saved = Clock::now();

    // Only the time box is expected; anything else means the path failed.
    if (dialogs.messages().size() != 1 || !dialogs.messages().front().text.startsWith("Time:")) {
        for (const auto& message : dialogs.messages()) {
            std::fprintf(stderr, "%s\n", message.text.toLocal8Bit().constData());
        }
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("lines %zu\n", view->source().lineCount());
    std::printf("start_seconds %.4f\n", Seconds(boxShown - clicked));
    std::printf("jump_ms %.3f\n", Seconds(jumped - jump) * 1000);
    std::printf("save_seconds %.4f\n", Seconds(saved - save));
    std::printf("peak_mb %.1f\n", static_cast<double>(usage.ru_maxrss) / 1024);
    return 0;
}
