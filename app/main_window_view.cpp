// The main window's handlers for how the picture is seen and where it comes from: zoom, the holes
// of the map, the arrow keys, dropped files and the dialogs' folders.
#include "app/main_window.h"

#include "app/dialog_folder.h"
#include "app/holes_overlay.h"
#include "app/map_settings_dialog.h"
#include "image/picture_file.h"
#include "image/ui/image_control.h"
#include "image/ui/pixel_readout.h"
#include "image/ui/preview_zoom.h"
#include "image/ui/status_panel.h"
#include "lists/ui/list_model.h"
#include "widgets/dialogs.h"
#include "widgets/panel.h"
#include "widgets/scroll_box.h"
#include "widgets/status_bar.h"

#include <QAction>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolTip>
#include <utility>

namespace app {

namespace {

// Where the dialogs' folders are remembered between runs.
const QString PictureFolderKey = QStringLiteral("dialogs/pictureFolder");
// Kept apart from the picture folder, so loading a picture does not move the place where the save
// dialog starts.
const QString DocumentFolderKey = QStringLiteral("dialogs/documentFolder");

// The one local file a drag carries, or nothing.
QString DraggedFile(const QMimeData* data) {
    // The tests run in this order so that front() is reached only with exactly one URL. Two files,
    // or a web address, give an empty string, which callers take as nothing to load.
    if (!data || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().front().isLocalFile()) {
        return {};
    }
    return data->urls().front().toLocalFile();
}

} // namespace

// Needs the preview, its scroll box, the load button and both list models to exist already,
// because it connects to them or passes them on.
void MainWindow::createPreviewCommands() {
    m_previewZoom = new image::PreviewZoom(*m_previewScroll, *m_preview);
    // A zoom changes the preview's size, so whether it fits and where its centre lies must be
    // worked out again.
    connect(m_previewZoom, &image::PreviewZoom::zoomChanged, this,
            [this] { guarded([this] { relayout(); }); });
    // The picture takes the focus from Tab as from a click, first of the window's controls; the
    // box around it shows the focus and leaves the arrow keys to it.
    m_preview->setFocusPolicy(Qt::StrongFocus);
    m_previewScroll->setFocusPolicy(Qt::NoFocus);
    QWidget::setTabOrder(m_preview, m_loadButton);
    connect(m_preview, &image::ImageControl::arrowPressed, this,
            [this](QPoint step) { guarded([this, step] { onInspectStep(step); }); });

    m_previewMenu = new QMenu(this);
    m_previewMenu->setObjectName("popPicture");
    const auto addCommand = [this](const char* name, const QString& text,
                                   const QList<QKeySequence>& keys, auto handler) {
        QAction* action = m_previewMenu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        addAction(action); // the keys work anywhere in the window
        // The handler is copied into the connection, because the lambda passed to addCommand is
        // gone once the call returns.
        connect(action, &QAction::triggered, this,
                [this, handler] { guarded([this, handler] { handler(); }); });
        return action;
    };
    // Ctrl+= is added because on many keyboards plus needs Shift, and this accepts the same key
    // without it.
    addCommand("actZoomIn", "Zoom in", {QKeySequence::ZoomIn, QKeySequence("Ctrl+=")},
               [this] { m_previewZoom->zoomIn(); });
    addCommand("actZoomOut", "Zoom out", {QKeySequence::ZoomOut},
               [this] { m_previewZoom->zoomOut(); });
    addCommand("actActualSize", "Actual size (1:1)", {QKeySequence("Ctrl+0")},
               [this] { m_previewZoom->actualSize(); });
    addCommand("actFit", "Fit the whole picture", {QKeySequence("Ctrl+9")},
               [this] { m_previewZoom->fit(); });
    m_previewMenu->addSeparator();
    // m_holesAction is read when the command is triggered, by which time it has been assigned. A
    // checkable action changes its state before it emits triggered, so isChecked() already gives
    // the new state.
    m_holesAction =
        addCommand("actHoles", "Show the pixels that make no tile", {QKeySequence("Ctrl+H")},
                   [this] { onHolesToggled(m_holesAction->isChecked()); });
    m_holesAction->setCheckable(true);
    m_previewMenu->addSeparator();
    addCommand("actMapSettings", "Map settings...", {}, [this] { onMapSettingsClicked(); });

    m_preview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_preview, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { guarded([this, at] { onPreviewMenuRequested(at); }); });
    // Added, removed, replaced and edited lines each have their own signal; with one left out, the
    // holes would show an outdated table after that kind of change.
    for (lists::ListModel* list : {m_itemList, m_colorList}) {
        const auto changed = [this] { guarded([this] { updateHoles(); }); };
        connect(list, &QAbstractItemModel::rowsInserted, this, changed);
        connect(list, &QAbstractItemModel::rowsRemoved, this, changed);
        connect(list, &QAbstractItemModel::modelReset, this, changed);
        connect(list, &QAbstractItemModel::dataChanged, this, changed);
    }
    setAcceptDrops(true);
}

// Has its own guard because dropEvent calls it without one.
void MainWindow::openPicture(const QString& path) {
    guarded([this, &path] { loadPicture(path); });
}

void MainWindow::loadPicture(const QString& file) {
    // Remembered before loading, so the next dialog starts at this file even if it cannot be read.
    m_lastPicture = file;
    RememberFolderOf(PictureFolderKey, file);
    // If loading throws, the assignment does not happen and the old picture stays, along with its
    // views and sizes.
    m_picture = image::LoadPictureFile(file.toLocal8Bit().toStdString());
    m_pictureCopy->setPicture(m_picture);
    m_preview->setPicture(m_picture);
    // The sizes come from the hidden copy because the preview's width and height follow the zoom.
    m_statusBar->setPanelText(image::StatusPanel::PictureWidth,
                              QStringLiteral("W: %1").arg(m_pictureCopy->width()));
    m_statusBar->setPanelText(image::StatusPanel::PictureHeight,
                              QStringLiteral("H: %1").arg(m_pictureCopy->height()));
    relayout();
    updateHoles();
}

QString MainWindow::pictureDialogFolder() const {
    return DialogStartFolder(RememberedFolder(PictureFolderKey), m_appDir);
}

QString MainWindow::documentDialogFolder() const {
    return DialogStartFolder(RememberedFolder(DocumentFolderKey), m_appDir);
}

void MainWindow::rememberDocumentFolder(const QString& file) {
    RememberFolderOf(DocumentFolderKey, file);
}

void MainWindow::updateHoles() {
    // The action is null until createPreviewCommands has run.
    if (!m_holesAction || !m_holesAction->isChecked()) {
        return;
    }
    // The preview is given a plain pointer to the overlay, so it is detached before the overlay is
    // destroyed.
    m_preview->setRowFilter(nullptr);
    m_holes.reset();
    m_holesProblem.clear();
    // The table a Start would build on, from the pairs the lists make so far.
    mapgen::ColorItemTable table = m_colorItemTable;
    const lists::LineList& items = m_itemList->lines();
    // Lists of unequal length are normal while editing: 5 items and 3 colours are shown as 3
    // pairs.
    const std::size_t pairs = std::min(items.size(), m_colorList->lines().size());
    try {
        mapgen::CheckItemCount(pairs);
        mapgen::BuildColorItemTable(table, items.firstLines(pairs),
                                    m_colorList->lines().firstLines(pairs));
        table.setNearest(m_nearestBox->value());
    } catch (const std::exception& failure) {
        m_holesProblem = QStringLiteral("The lists make no table: %1")
                             .arg(QString::fromLocal8Bit(failure.what()));
        m_preview->setToolTip(m_holesProblem);
        return;
    }
    m_holes = std::make_unique<HolesOverlay>(table, &m_names);
    m_preview->setRowFilter(m_holes.get());
    // Renews the tooltip for the pixel last inspected, without waiting for the pointer to move.
    describePixel(m_preview->inspected());
}

void MainWindow::describePixel(QPoint position) {
    if (!m_holesAction->isChecked()) {
        return;
    }
    const QString text =
        m_holes ? m_holes->describe(m_preview->picture(),
                                    m_preview->picture().pixel(position.x(), position.y()))
                : m_holesProblem;
    m_preview->setToolTip(text);
    // setToolTip only affects the next time a tip appears; one already on screen has to be
    // replaced directly.
    if (QToolTip::isVisible()) {
        QToolTip::showText(QCursor::pos(), text, m_preview);
    }
}

void MainWindow::onHolesToggled(bool shown) {
    if (shown) {
        updateHoles();
        return;
    }
    // Detached before the overlay is reset, as in updateHoles.
    m_preview->setRowFilter(nullptr);
    m_preview->setToolTip(QString());
    m_holes.reset();
    m_holesProblem.clear();
}

void MainWindow::onPreviewMenuRequested(QPoint at) {
    // On this system the menu is asked for after the press, which has ended the pick by then.
    if (m_pickingColor || std::exchange(m_pickTookMenu, false)) {
        return; // the press picked a colour
    }
    m_previewMenu->popup(m_preview->mapToGlobal(at));
}

void MainWindow::onMapSettingsClicked() {
    // Window-modal and not waited for, so that the window's loop and its guard stay in charge.
    auto* dialog = new MapSettingsDialog(m_placement, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The settings are taken over only on acceptance; cancelling leaves m_placement alone. This
    // needs its own guard, since the handler that opened the dialog has returned by then.
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        guarded([this, dialog] {
            m_placement = dialog->placement();
            RememberMapPlacement(m_placement);
        });
    });
    dialog->open();
}

void MainWindow::onInspectStep(QPoint step) {
    // Before a picture is loaded the readouts keep their first texts, as no pointer reaches it.
    if (m_preview->picture().isEmpty()) {
        return;
    }
    const QPoint inspected = m_preview->inspected() + step;
    m_preview->setInspected(inspected);
    m_readout->showAt(m_preview->picture(), inspected);
    describePixel(inspected);
    const image::Zoom zoom = m_preview->zoom();
    // A pixel shown from 400 in a preview placed at 50 lies at 450 in the scroll box, which
    // scrolls just enough to show it with a margin of 20.
    const int x = zoom.shownStart(inspected.x());
    const int y = zoom.shownStart(inspected.y());
    m_previewScroll->ensureVisible(m_preview->x() + x, m_preview->y() + y, 20, 20);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Refused while the options panel is open or a pick is waiting. Without acceptance here, Qt
    // delivers no drop.
    if (m_buttonBar->isEnabled() && !DraggedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString file = DraggedFile(event->mimeData());
    // Tested again because the bar's state may have changed since the drag entered.
    if (!m_buttonBar->isEnabled() || file.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    openPicture(file);
}

} // namespace app
