#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tilvrane");
    QWidget window;
    window.setWindowTitle("Tilvrane Lite (By Quorvek)");
    window.showMaximized();
    return QApplication::exec();
}
