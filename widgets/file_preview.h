#pragma once

#include <QLabel>

namespace widgets {

// A pane beside a file dialog's list that shows the file the user is on.
class FilePreview : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

public slots:
    virtual void showFile(const QString& path) = 0;
};

} // namespace widgets
