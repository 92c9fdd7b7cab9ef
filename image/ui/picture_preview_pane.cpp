#include "image/ui/picture_preview_pane.h"

#include "image/picture_file.h"
#include "image/ui/image_control.h"

#include <QFileInfo>
#include <cstdint>
#include <exception>
#include <optional>

namespace image {

namespace {

constexpr int PaneSize = 200;
// Larger files are not decoded just to browse past them.
constexpr qint64 LargestPreviewedFile = 64 * 1024 * 1024;
// Nor are larger pictures, which a few bytes of run-length data can declare: decoding one would
// hold the dialog for a second and take a gigabyte for a 200-pixel preview.
constexpr std::uint64_t LargestPreviewedPixels = 4096 * 4096;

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
        const std::string name = path.toLocal8Bit().toStdString();
        const std::optional<PictureSize> info = ReadPictureFileSize(name);
        if (!info) {
            setText(tr("Empty picture"));
            return;
        }
        if (static_cast<std::uint64_t>(info->width) * static_cast<std::uint64_t>(info->height) >
            LargestPreviewedPixels) {
            setText(tr("Too large to preview"));
            return;
        }
        const Bitmap picture = LoadPictureFile(name);
        const QImage view = ImageOf(picture);
        const QSize fit = view.size().boundedTo(size() - QSize(4, 4));
        setPixmap(
            QPixmap::fromImage(view.scaled(fit, Qt::KeepAspectRatio, Qt::FastTransformation)));
    } catch (const std::exception&) {
        setText(tr("No preview"));
    }
}

} // namespace image
