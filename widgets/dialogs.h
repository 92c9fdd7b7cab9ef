#pragma once

#include "widgets/file_preview.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace widgets {

enum class MessageIcon { None, Information, Question, Warning, Critical };
// YesNoDefaultNo is a question whose Enter answers No, for a choice that loses data on Yes.
enum class MessageButtons { Ok, YesNo, YesNoDefaultNo, YesNoCancel };

// The button that closed a message box.
enum class DialogAnswer { Ok, Cancel, Yes, No };

struct OpenFileRequest {
    QString directory;
    QString filter;      // e.g. "Bitmaps (*.bmp)"
    QString initialFile; // offered as the file name
    // Makes the pane beside the file list that shows the file the user is on; none when empty.
    std::function<FilePreview*(QWidget* parent)> makePreview;
};

// Every modal box and file dialog of the program goes through this seam, so that the program's
// logic can be driven without a person answering.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A modal message box over `parent` (the active window when null); returns the button that
    // closed it. Closing a box with a Cancel button counts as Cancel.
    virtual DialogAnswer message(QWidget* parent, const QString& caption, const QString& text,
                                 MessageIcon icon, MessageButtons buttons) = 0;
    // The full path of the file chosen to open, or nothing when cancelled.
    virtual std::optional<QString> openFileName(QWidget* parent,
                                                const OpenFileRequest& request) = 0;
    // The full path chosen to save to, or nothing when cancelled. The dialog starts in `directory`
    // unless `initialFile` (offered as the name) is given.
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& directory,
                                                const QString& initialFile) = 0;
    // A line of text typed into a modal box with OK and Cancel, starting as `text`; nothing when
    // cancelled.
    virtual std::optional<QString> text(QWidget* parent, const QString& caption,
                                        const QString& label, const QString& text) = 0;
};

} // namespace widgets
