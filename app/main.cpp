#include "app/app_icon.h"
#include "app/main_window.h"
#include "util/app_dir.h"
#include "widgets/qt_dialogs.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Tilvrane");
    QApplication::setApplicationVersion(TILVRANE_VERSION);
    QGuiApplication::setDesktopFileName("tilvrane");
    QApplication::setWindowIcon(app::AppIcon());

    widgets::QtDialogs dialogs;
    app::MainWindow window(dialogs, util::AppDir());
    window.showMaximized();
    return QApplication::exec();
}
