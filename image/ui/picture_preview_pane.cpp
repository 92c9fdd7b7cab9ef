#include "image/ui/picture_preview_pane.h"

#include "image/bmp_file.h"
#include "image/ui/image_control.h"

#include <QFileInfo>
#include <exception>

namespace image {

namespace {

constexpr int PaneSize = 200;
// Larger files are not decoded just to browse past them.
constexpr qint64 LargestPreviewedFile = 64 * 1024 * 1024;

} // namespace

PicturePreviewPane::PicturePreviewPane(QWidget* parent) : FilePreview(parent) {
    setObjectName("picturePreview");
    setAlignment(Qt::AlignCenter);
    setFixedSize(PaneSize, PaneSize);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAccessibleName("Picture preview");
}

void PicturePreviewPane::showFile(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile() || file.size() > LargestPreviewedFile) {
        setText(file.isFile() ? tr("Too large to preview") : QString());
        return;
    }
    try {
        const Bitmap picture = LoadBmpFile(path.toLocal8Bit().toStdString());
        if (picture.isEmpty()) {
            setText(tr("Empty picture"));
            return;
        }
        const QImage view = ImageOf(picture);
        const QSize fit = view.size().boundedTo(size() - QSize(4, 4));
        setPixmap(
            QPixmap::fromImage(view.scaled(fit, Qt::KeepAspectRatio, Qt::FastTransformation)));
    } catch (const std::exception&) {
        setText(tr("No preview"));
    }
}

} // namespace image
