/*
 * Answers the program's dialog requests with Qt widgets built for one call and run modally until
 * the user closes them. Each call picks an owner window, sets up the box, and translates Qt's
 * result into the program's own answer type or an optional. Both file dialogs end in the same
 * helper, which turns a cancelled dialog into an empty optional.
 */
#include "widgets/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>

namespace widgets {

namespace {

QMessageBox::Icon ToQt(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Without a parent the active window becomes the owner; that can be null too when no window of the
// program is active, and the box then has no owner.
QWidget* OwnerOr(QWidget* parent) {
    return parent ? parent : QApplication::activeWindow();
}

// Offers `initialFile` as the name, then waits for the answer: the chosen path, or nothing.
std::optional<QString> AskForFile(QFileDialog& dialog, const QString& initialFile) {
    if (!initialFile.isEmpty()) {
        dialog.selectFile(initialFile);
    }
    // The list is checked as well as the result, because constFirst below needs at least one
    // entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

DialogAnswer QtDialogs::message(QWidget* parent, const QString& caption, const QString& text,
                                MessageIcon icon, MessageButtons buttons) {
    QMessageBox box(ToQt(icon), caption, text, QMessageBox::NoButton, OwnerOr(parent));
    // Keeps Qt from guessing that a text with tags in it, such as a file name or user input, is
    // rich text.
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        // One button leaves one possible answer, so the result of exec is not looked at.
        box.exec();
        return DialogAnswer::Ok;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MessageButtons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter now answers No; the buttons are otherwise those of YesNo.
        box.setDefaultButton(QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Makes Escape and the window's close button answer Cancel, not No.
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return DialogAnswer::Yes;
    case QMessageBox::No:
        return DialogAnswer::No;
    default:
        return DialogAnswer::Cancel;
    }
}

std::optional<QString> QtDialogs::openFileName(QWidget* parent, const OpenFileRequest& request) {
    QFileDialog dialog(OwnerOr(parent), QString(), request.directory, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile); // a typed name that does not exist comes back too
    // The preview needs Qt's own dialog: a native one has no widget layout to add the pane to.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (request.makePreview) {
        auto* layout = qobject_cast<QGridLayout*>(dialog.layout());
        FilePreview* preview = request.makePreview(&dialog);
        if (layout) {
            // Puts the pane in a new column right of the existing ones, from row 1 down over three
            // rows. In a grid of 3 columns, numbered 0 to 2, it lands in column 3. The dialog was
            // passed as its parent.
            layout->addWidget(preview, 1, layout->columnCount(), 3, 1);
        }
        QObject::connect(&dialog, &QFileDialog::currentChanged, preview, &FilePreview::showFile);
    }
    return AskForFile(dialog, request.initialFile);
}

std::optional<QString> QtDialogs::saveFileName(QWidget* parent, const QString& directory,
                                               const QString& initialFile) {
    QFileDialog dialog(OwnerOr(parent), QString(), directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The path of an existing file comes back without a question, so a caller that wants
    // overwriting confirmed has to ask.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    return AskForFile(dialog, initialFile);
}

std::optional<QString> QtDialogs::text(QWidget* parent, const QString& caption,
                                       const QString& label, const QString& text) {
    // Tells an empty text confirmed with OK from a cancelled box, as both give an empty string.
    bool ok = false;
    const QString typed =
        QInputDialog::getText(OwnerOr(parent), caption, label, QLineEdit::Normal, text, &ok);
    return ok ? std::optional<QString>(typed) : std::nullopt;
}

} // namespace widgets
