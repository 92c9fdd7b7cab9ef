/*
 * Starts the application, shows its window maximised and hands it the first command-line argument,
 * if any, before the event loop runs.
 */
#include "app/app_icon.h"
#include "app/main_window.h"
#include "util/app_dir.h"
#include "widgets/qt_dialogs.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName("tilvrane");
    QApplication::setApplicationName("Tilvrane");
    QApplication::setApplicationVersion(TILVRANE_VERSION);
    QGuiApplication::setDesktopFileName("tilvrane");
    QApplication::setWindowIcon(app::AppIcon());

    // Declared before the window, which receives it by reference, so that it is destroyed after
    // the window.
    widgets::QtDialogs dialogs;
    app::MainWindow window(dialogs, util::AppDir());
    window.showMaximized();
    // `tilvrane PICTURE`, as "Open with" starts it, loads the picture as "Load image" would.
    const QStringList arguments = QApplication::arguments();
    // Element 0 is the program itself, so a picture needs at least two.
    if (arguments.size() > 1) {
        window.openPicture(QFileInfo(arguments.at(1)).absoluteFilePath());
    }
    return QApplication::exec();
}
