/*
 * Declares the Qt implementation of the dialog interface. It adds no state of its own, so calls
 * don't depend on each other, and each one blocks its caller in a nested event loop until the user
 * has answered.
 */
#pragma once

#include "widgets/dialogs.h"

namespace widgets {

// The dialogs a person answers: Qt's message boxes and file dialogs.
class QtDialogs final : public Dialogs {
public:
    DialogAnswer message(QWidget* parent, const QString& caption, const QString& text,
                         MessageIcon icon, MessageButtons buttons) override;
    std::optional<QString> openFileName(QWidget* parent, const OpenFileRequest& request) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& directory,
                                        const QString& initialFile) override;
    std::optional<QString> text(QWidget* parent, const QString& caption, const QString& label,
                                const QString& text) override;
};

} // namespace widgets
