/*
 * Chooses a dialog's start folder by trying candidates in order, and keeps one folder per key in
 * QSettings.
 */
#include "app/dialog_folder.h"

#include "util/data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace app {

QString DialogStartFolder(const QString& remembered, const std::string& programFolder) {
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) {
        return remembered;
    }
    if (util::FolderTakesNewFiles(programFolder)) {
        return QString::fromLocal8Bit(programFolder.c_str());
    }
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

QString RememberedFolder(const QString& key) {
    // An absent key gives an empty string, which DialogStartFolder passes over.
    return QSettings().value(key).toString();
}

void RememberFolderOf(const QString& key, const QString& file) {
    // The file name is dropped: "/maps/a.bmp" is stored as "/maps".
    QSettings().setValue(key, QFileInfo(file).absolutePath());
}

} // namespace app
