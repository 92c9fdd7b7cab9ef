#include "app/app_icon.h"
#include "app/main_window.h"
#include "util/app_dir.h"
#include "widgets/qt_dialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace {

// Wrong usage, as tilvrane-cli reports it.
constexpr int UsageStatus = 2;

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Reads the command line before the window's application exists, so that --help, --version and
// a wrong option answer without a display. Returns the status to end with, or none to open the
// window with `picture` (empty for none).
std::optional<int> ReadCommandLine(int argc, char** argv, QString& picture) {
    const QCoreApplication core(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Turns a BMP or PNG picture into an XML tile-map document.");
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
    const QCommandLineOption version({"v", "version"}, "Show the version and exit.");
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument("PICTURE", "The picture to open, as Load image would.",
                                 "[PICTURE]");
    const bool parsed = parser.parse(QCoreApplication::arguments());
    const QStringList pictures = parser.positionalArguments();
    if (!parsed || pictures.size() > 1) {
        const QString reason = parsed ? QStringLiteral("One picture at most.") : parser.errorText();
        print(stderr, "tilvrane: " + reason + "\nRun 'tilvrane --help' for more information.\n");
        return UsageStatus;
    }
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("tilvrane %1\n").arg(TILVRANE_VERSION));
        return 0;
    }
    if (!pictures.isEmpty()) {
        picture = QFileInfo(pictures.constFirst()).absoluteFilePath();
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    QString picture;
    if (const std::optional<int> status = ReadCommandLine(argc, argv, picture)) {
        return *status;
    }

    QApplication application(argc, argv);
    QApplication::setOrganizationName("tilvrane");
    QApplication::setApplicationName("Tilvrane");
    QApplication::setApplicationVersion(TILVRANE_VERSION);
    QGuiApplication::setDesktopFileName("tilvrane");
    QApplication::setWindowIcon(app::AppIcon());

    widgets::QtDialogs dialogs;
    app::MainWindow window(dialogs, util::AppDir());
    window.showMaximized();
    // `tilvrane PICTURE`, as "Open with" starts it, loads the picture as "Load image" would.
    if (!picture.isEmpty()) {
        window.openPicture(picture);
    }
    return QApplication::exec();
}
