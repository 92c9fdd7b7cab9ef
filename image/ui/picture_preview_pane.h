#pragma once

#include "widgets/file_preview.h"

namespace image {

// The preview beside the picture-open dialog's file list: the selected BMP scaled to fit, or a
// short note when the file cannot be shown.
class PicturePreviewPane : public widgets::FilePreview {
    Q_OBJECT
public:
    explicit PicturePreviewPane(QWidget* parent = nullptr);

    void showFile(const QString& path) override;
};

} // namespace image
