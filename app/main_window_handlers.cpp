/*
 * Answers the window's events and button commands, from loading and converting a picture to
 * editing the lists and saving. A run takes the item and colour lines through buildColorItemTable
 * into the table that ScanImage applies to m_picture; the tiles land in m_document, which Save
 * File writes. A colour pick spans several handlers: onSelectColorClicked hides the options panel
 * and sets m_pickingColor, then a press on the preview or endPickWithoutColor clears it and brings
 * the panel back. Failures leave as exceptions for the surrounding guard, so temporary states are
 * undone by scope guards.
 */
#include "app/main_window.h"

#include "app/elapsed_time_text.h"
#include "app/save_document.h"
#include "app/scan_image.h"
#include "app/termination_watch.h"
#include "image/ui/image_control.h"
#include "image/ui/picture_preview_pane.h"
#include "image/ui/pixel_readout.h"
#include "image/ui/status_panel.h"
#include "lists/list_store.h"
#include "lists/ui/list_model.h"
#include "lists/ui/paired_list_views.h"
#include "util/error_report.h"
#include "util/path_text.h"
#include "util/text_routines.h"
#include "util/thread_priority.h"
#include "widgets/align.h"
#include "widgets/arrange_controls.h"
#include "widgets/dialogs.h"
#include "widgets/panel.h"
#include "widgets/scroll_box.h"
#include "widgets/show_box.h"
#include "widgets/status_bar.h"
#include "widgets/text_view.h"

#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <algorithm>
#include <chrono>
#include <string>

namespace app {

namespace {

using image::StatusPanel;

// A failure's message may hold list text, which the lists show as one character a byte, and file
// names in the system's encoding (UTF-8): text that is not valid UTF-8 is read as the lists read
// it.
QString MessageText(const std::string& bytes) {
    // The view only borrows `bytes`; both conversions copy into the returned QString. A lone byte
    // E9 is not valid UTF-8 and becomes "é" as Latin-1, while the pair C3 A9 is valid and becomes
    // the same single letter.
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return QUtf8StringView(view.data(), view.size()).isValidUtf8() ? QString::fromUtf8(view)
                                                                   : QString::fromLatin1(view);
}

// What is known of a list file in doubt.
std::string DoubtText(const lists::ListSession::DoubtfulFile& file) {
    using Doubt = lists::ListSession::Doubt;
    std::string text = "The list file \"" + file.path + "\" ";
    switch (file.doubt) {
    case Doubt::NotRead:
        return text + "was not read at start.";
    case Doubt::ReadShort:
        return text +
               "was read at start only up to a byte 0 in it; what follows is not in the list.";
    case Doubt::Changed:
        return text + "was changed by another program since this window read or saved it.";
    }
    // Reached when `doubt` matches none of the cases; the sentence then names the file and says
    // nothing of its state.
    return text;
}

std::string LineCountText(std::size_t lines) {
    return std::to_string(lines) + (lines == 1 ? " line" : " lines");
}

// The one question before the list files in doubt are replaced, together with the rest of the
// table: what is known of each file, and what it would hold after.
QString ReplaceQuestionText(const lists::ListSession::Question& question) {
    std::string text;
    for (const auto& file : question.files) {
        text += DoubtText(file) + " ";
    }
    // One file gets a question in the singular; several get one list of name and size, such as
    // "a.txt: 12 lines, b.txt: an empty list". Either way an empty result is spelled out, because
    // Yes would then erase what the file holds.
    if (question.files.size() == 1) {
        const std::size_t lines = question.files.front().lines;
        text += lines == 0
                    ? "Replace it with an empty list (0 lines)?"
                    : "Replace it with the list as it stands now (" + LineCountText(lines) + ")?";
    } else {
        text += "Replace them with the lists as they stand now (";
        for (std::size_t i = 0; i < question.files.size(); ++i) {
            const auto& file = question.files[i];
            text += (i == 0 ? "" : ", ") + util::TextOf(util::PathOf(file.path).filename()) + ": " +
                    (file.lines == 0 ? "an empty list" : LineCountText(file.lines));
        }
        text += ")?";
    }
    // The paths inside are bytes in the system's encoding, so the whole text is decoded with it.
    return QString::fromLocal8Bit(text.c_str());
}

} // namespace

// The guard calls this from its catch clause, outside its try block, so the guard does not catch
// an exception raised here.
void MainWindow::reportFailure(const std::string& message) {
    m_dialogs.message(this, "Tilvrane", MessageText(util::ErrorReportText(message)),
                      widgets::MessageIcon::Critical, widgets::MessageButtons::Ok);
}

// Gives a list the focus on a left press before the press itself is handled, because
// onDeleteLineClicked and onVariantsClicked choose their list by focus. The viewport is compared,
// not the list, since a scroll area's mouse events arrive there. The press is then passed on, so
// selection still works.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (QListView* list : {m_itemListView, m_colorListView}) {
            if (watched == list->viewport()) {
                list->setFocus(Qt::MouseFocusReason);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// AlignChildren goes first: relayout computes positions from the widths and heights the controls
// have at that moment.
void MainWindow::resizeEvent(QResizeEvent*) {
    widgets::AlignChildren(this, rect());
    guarded([this] { relayout(); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A save in progress keeps the window until it is done or cancelled.
    if (m_saving) {
        event->ignore();
        return;
    }
    // Only an exception keeps the window open. The answer of saveLists is dropped here, so a user
    // who declines to replace the files still closes the window, with the files left as they are.
    if (guarded([this] { saveLists(); })) {
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::relayout() {
    // The sum skips panel 0, and the message panel takes what the others leave: a bar 762 wide
    // with 300 in the other panels gives it 462.
    int fixedPanels = 0;
    for (int i = 1; i < m_statusBar->panelCount(); ++i) {
        fixedPanels += m_statusBar->panelWidth(i);
    }
    m_statusBar->setPanelWidth(StatusPanel::Message, m_statusBar->width() - fixedPanels);

    // The preview is centred only when it fits both ways; the options panel always, by the
    // window's outer size.
    if (m_preview->width() < m_previewScroll->width() &&
        m_preview->height() < m_previewScroll->height()) {
        // A preview 300 wide in a box 500 wide gets left 100. When either side does not fit, both
        // positions stay as they were.
        m_preview->setLeft((m_previewScroll->width() - m_preview->width()) / 2);
        m_preview->setTop((m_previewScroll->height() - m_preview->height()) / 2);
    }
    // The first move sets x and keeps y, the second does the reverse. Because the outer size is
    // used, a frame that adds 30 to the height puts the panel 15 pixels lower than the client
    // height alone would.
    const QRect outer = frameGeometry();
    m_optionsPanel->move((outer.width() - m_optionsPanel->width()) / 2, m_optionsPanel->y());
    m_optionsPanel->move(m_optionsPanel->x(), (outer.height() - m_optionsPanel->height()) / 2);

    using widgets::Arrangement;
    widgets::ArrangeControls(
        m_buttonBar,
        {m_loadButton, m_startButton, m_optionsButton, m_editButton, m_saveButton, m_closeButton},
        Arrangement::Row);
    widgets::ArrangeControls(m_optionsButtonBar, {m_changeButton}, Arrangement::Row);
}

// The four receivers stand in the order items, colours, names, variants, the same order in which
// saveLists passes the lines back. Both calls must change together, or lines would end up in the
// wrong list.
void MainWindow::loadLists() {
    m_listSession.load(
        lists::ListFoldersOf(m_appDir),
        [this](lists::LineList lines) { m_itemList->setLines(std::move(lines)); },
        [this](lists::LineList lines) { m_colorList->setLines(std::move(lines)); },
        [this](lists::LineList lines) { m_names.setLines(std::move(lines)); },
        [this](lists::LineList lines) { m_variants.setLines(std::move(lines)); });
}

// The session calls the lambda when it has a question about files in doubt. Any answer other than
// Yes, such as dismissing the box, counts as a refusal.
bool MainWindow::saveLists() {
    return m_listSession.save(
        m_itemList->lines(), m_colorList->lines(), m_names.lines(), m_variants.lines(),
        [this](const lists::ListSession::Question& question) {
            // Enter keeps the files when Yes would empty one of them.
            const bool empties = std::any_of(question.files.begin(), question.files.end(),
                                             [](const auto& file) { return file.lines == 0; });
            const auto kind = empties ? widgets::BoxKind::YesNoDefaultNo : widgets::BoxKind::YesNo;
            return widgets::ShowBox(m_dialogs, ReplaceQuestionText(question), kind) ==
                   widgets::DialogAnswer::Yes;
        });
}

void MainWindow::buildColorItemTable() {
    // Only lines that can pair up are handed over: more item lines than the table holds are
    // refused before anything is converted.
    const lists::LineList& items = m_itemList->lines();
    // Throws before m_colorItemTable is touched, so too many items leave the table of the last run
    // intact.
    mapgen::CheckItemCount(items.size());
    mapgen::BuildColorItemTable(m_colorItemTable, items.firstLines(items.size()),
                                m_colorList->lines().firstLines(items.size()));
    // Variants belong to pairs by line number, so they are cut to the item count: 5 variant lines
    // with 3 items hand over 3, while 2 variant lines with 3 items hand over 2.
    const lists::LineList& variants = m_variants.lines();
    mapgen::BuildTableVariants(m_colorItemTable,
                               variants.firstLines(std::min(variants.size(), items.size())),
                               lists::VariantListFileName);
    m_colorItemTable.setNearest(m_nearestBox->value());
}

// The distance is stored at once rather than at closing. updateHoles reads the box itself, so it
// needs no argument.
void MainWindow::onNearestChanged(double distance) {
    QSettings().setValue(NearestKey, distance);
    updateHoles();
}

// The button bar's state also decides whether a dropped picture is taken: dragEnterEvent and
// dropEvent test it, so disabling it blocks that route too.
void MainWindow::setMainControlsEnabled(bool enabled) {
    m_buttonBar->setEnabled(enabled);
    m_documentView->setEnabled(enabled);
}

void MainWindow::endPickWithoutColor() {
    // Escape and clicks on the status text also come when no pick is running; without this test
    // they would open the options panel. The main controls stay disabled afterwards, since that
    // panel is open again.
    if (!m_pickingColor) {
        return;
    }
    m_pickingColor = false;
    m_statusBar->setPanelText(StatusPanel::Message, m_statusBeforePick);
    m_optionsPanel->show();
    relayout();
}

void MainWindow::onLoadClicked() {
    widgets::OpenFileRequest request{
        pictureDialogFolder(), "Pictures (*.bmp *.png);;Bitmaps (*.bmp);;PNG pictures (*.png)",
        m_lastPicture, [](QWidget* parent) { return new image::PicturePreviewPane(parent); }};
    if (const std::optional<QString> file = m_dialogs.openFileName(this, request)) {
        loadPicture(*file);
    }
}

void MainWindow::onStartClicked() {
    if (m_picture.isEmpty()) {
        widgets::ShowBox(m_dialogs, "There is no picture to convert. Load a picture first.",
                         widgets::BoxKind::Information);
        return;
    }
    // Checked before the busy state and before the document is cleared, so a placement that is
    // refused leaves the previous document on view.
    mapgen::CheckPlacement(m_placement, m_picture.width(), m_picture.height());
    // Busy: the wait cursor, and the thread's priority lowered while the run takes the processor.
    util::ThreadPriority priority;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    priority.lower();
    // Runs on every way out, including an exception from the table or the scan. It belongs to the
    // whole function, so the busy state also lasts while the elapsed time is shown.
    const auto leaveBusy = qScopeGuard([&priority] {
        QGuiApplication::restoreOverrideCursor();
        priority.restore();
    });
    m_document.setText("Wait...");
    // Paints at once; an ordinary update would wait for the event loop, and the run starts before
    // control returns there.
    repaint();
    using Clock = std::chrono::steady_clock;
    Clock::duration elapsed{};
    {
        // Until the tiles are in, the view keeps showing "Wait...": only the preview repaints.
        m_documentView->setUpdatesEnabled(false);
        // The inner block ends before the message box opens, so the finished tiles can be painted
        // behind it. A failure also turns the updates back on, and the document then shows what
        // was written so far, such as the header alone when the lists make no table.
        const auto showDocument = qScopeGuard([this] { m_documentView->setUpdatesEnabled(true); });
        m_document.setText("");
        m_document.appendLine(mapgen::MapHeaderText(m_placement));
        buildColorItemTable();
        // Started after the table is built, so the reported time covers the scan and putting the
        // tiles into the document, not the reading of the lists.
        const Clock::time_point start = Clock::now();
        m_document.setHeaderAndTiles(
            ScanImage(m_colorItemTable, m_picture, m_placement, *m_preview));
        elapsed = Clock::now() - start;
    }
    // The scan was handed the preview; this puts the loaded picture back on it.
    m_preview->setPicture(m_picture);
    const std::string message = ElapsedTimeMessage(elapsed, UserLongTimeFormat());
    widgets::ShowBox(m_dialogs, QString::fromUtf8(message.c_str()), widgets::BoxKind::Information);
    // Appended after the box is closed, so the document has no footer while the box is open.
    m_document.appendLine(mapgen::MapFooter);
}

void MainWindow::onOptionsClicked() {
    m_optionsPanel->show();
    setMainControlsEnabled(false);
}

void MainWindow::onSaveClicked() {
    const std::optional<QString> file =
        m_dialogs.saveFileName(this, documentDialogFolder(), m_lastSavedDocument);
    if (!file) {
        return;
    }
    // Name and folder are kept before writing begins, so the next dialog offers them again even if
    // this save fails or is cancelled.
    m_lastSavedDocument = *file;
    rememberDocumentFolder(*file);
    // Declared first, so that it runs once the save has stopped and its file is gone.
    const auto endIfSignalled = qScopeGuard([this] {
        if (m_endingSignal != 0) {
            TerminationWatch::endBy(m_endingSignal);
        }
    });
    // From here closeEvent refuses to close and onTerminationRequested only records its signal.
    // Scope guards run in reverse order, so this flag is already false when a recorded signal ends
    // the process.
    m_saving = true;
    const auto saved = qScopeGuard([this] { m_saving = false; });
    // The last argument lets the save ask whether to stop: it turns true once a termination signal
    // has been recorded.
    SaveDocument(m_document, file->toLocal8Bit().toStdString(), this,
                 [this] { return m_endingSignal != 0; });
}

void MainWindow::onTerminationRequested(int signal) {
    if (m_saving) {
        // A second signal during the same save replaces the first.
        m_endingSignal = signal;
        return;
    }
    TerminationWatch::endBy(signal);
}

void MainWindow::onCloseClicked() {
    // Goes through closeEvent, so this button saves the lists just as the window's own close
    // button does.
    close();
}

void MainWindow::onAddItemClicked() {
    // Only the item list grows. With lists of equal length before, Change refuses them until a
    // colour is added as well.
    m_itemList->append(util::DigitsOnly(m_itemEdit->text().toLatin1().toStdString()));
    m_pairedLists->showLastRow(m_itemListView);
}

void MainWindow::onSelectColorClicked() {
    // Read before the scope guard overwrites the text; endPickWithoutColor puts it back.
    m_statusBeforePick = m_statusBar->panelText(StatusPanel::Message);
    // The status text announces the pick even when an earlier step fails.
    const auto announce =
        qScopeGuard([this] { m_statusBar->setPanelText(StatusPanel::Message, "Select Color"); });
    setMainControlsEnabled(false);
    m_optionsPanel->hide();
    relayout();
    m_pickingColor = true;
}

void MainWindow::onChangeClicked() {
    // No to replacing the list files keeps the panel open: the lists are not saved.
    if (!saveLists()) {
        return;
    }
    // The lists have been saved by now, even when they do not match: 5 items and 4 colours are
    // written to the files, but the panel stays open and the main controls stay disabled.
    if (m_itemList->lines().size() != m_colorList->lines().size()) {
        m_dialogs.message(this, "Ooooops!!!!",
                          "Itens of the first necessary list to be equal of second",
                          widgets::MessageIcon::Warning, widgets::MessageButtons::Ok);
        return;
    }
    m_statusBar->setPanelText(StatusPanel::Message, "Good luck, and click in Start!");
    setMainControlsEnabled(true);
    m_optionsPanel->hide();
}

void MainWindow::onDeleteLineClicked() {
    // Without focus on the item list the colour list is meant, even when neither has it.
    QListView* list = m_itemListView->hasFocus() ? m_itemListView : m_colorListView;
    const QModelIndex current = list->currentIndex();
    // A view can keep a current row that is no longer selected; requiring both avoids deleting a
    // line that is not highlighted.
    if (current.isValid() && list->selectionModel()->isSelected(current)) {
        static_cast<lists::ListModel*>(list->model())->removeLine(current.row());
    }
}

void MainWindow::onVariantsClicked() {
    QListView* list = m_itemListView->hasFocus() ? m_itemListView : m_colorListView;
    const QModelIndex current = list->currentIndex();
    if (!current.isValid() ||
        static_cast<std::size_t>(current.row()) >= m_itemList->lines().size()) {
        return; // a colour line past the items belongs to no pair
    }
    const auto row = static_cast<std::size_t>(current.row());
    const lists::LineList& lines = m_variants.lines();
    // The variant list may be shorter than the item list; a missing line is offered as empty text.
    // The view points into m_variants, so it must not be used after setLines below.
    const std::string_view old = row < lines.size() ? lines[row] : std::string_view();
    const std::optional<QString> typed = m_dialogs.text(
        this, QStringLiteral("Variants of pair %1").arg(row + 1),
        QStringLiteral("Items with weights, as 4526*3 4527 (empty: the pair's own item):"),
        QString::fromLatin1(old.data(), static_cast<qsizetype>(old.size())));
    // Cancelling changes nothing, whereas confirming an empty text clears the pair's variants.
    if (!typed) {
        return;
    }
    const std::string line = typed->trimmed().toLatin1().toStdString();
    mapgen::ParseVariantLine(line); // a line that a run cannot read is refused with its reason
    lists::Lines edited = lines.firstLines(lines.size());
    edited.resize(std::max(edited.size(), row + 1));
    edited[row] = line;
    while (!edited.empty() && edited.back().empty()) {
        edited.pop_back();
    }
    m_variants.setLines(lists::LineList(edited));
}

void MainWindow::onPreviewPressed(Qt::MouseButton button, QPoint position) {
    // Set before the early return, so each press renews it and an old value cannot suppress a
    // later menu.
    m_pickTookMenu = m_pickingColor && button == Qt::RightButton;
    if (!m_pickingColor) {
        return;
    }
    const image::ColorValue color = m_preview->picture().pixel(position.x(), position.y());
    // Cleared before the colour is added, so the pick is over even if a later step fails.
    m_pickingColor = false;
    m_colorList->append(std::to_string(color));
    m_optionsPanel->show();
    relayout();
    m_pairedLists->showLastRow(m_colorListView);
}

void MainWindow::onPreviewMoved(QPoint position) {
    // Remembering the position lets the arrow keys continue from the pointer's pixel and lets
    // updateHoles describe it again after a list change.
    m_preview->setInspected(position);
    m_readout->showAt(m_preview->picture(), position);
    describePixel(position);
}

void MainWindow::onStatusPanelClicked(int index) {
    if (index == StatusPanel::Message) {
        endPickWithoutColor();
    }
}

void MainWindow::onEscape() {
    endPickWithoutColor();
}

void MainWindow::onCopyRefused() {
    widgets::ShowBox(m_dialogs,
                     QStringLiteral("The selection is too large to copy (more than %1 MB). Use "
                                    "\"Save File\" to keep the document.")
                         .arg(widgets::TextView::MaxCopyBytes >> 20),
                     widgets::BoxKind::Information);
}

} // namespace app
