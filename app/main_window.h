#pragma once

#include "image/bitmap.h"
#include "lists/list_session.h"
#include "lists/name_list.h"
#include "mapgen/color_item_table.h"
#include "mapgen/map_document.h"

#include <QWidget>
#include <array>
#include <exception>
#include <memory>
#include <string>

class QAction;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;

namespace image {
class ImageControl;
class PixelReadout;
class PreviewZoom;
} // namespace image

namespace lists {
class ListModel;
class PairedListViews;
} // namespace lists

namespace widgets {
class Dialogs;
class Panel;
class ScrollBox;
class StatusBar;
class TextView;
} // namespace widgets

namespace app {

class HolesOverlay;

// The main window: every control of the program, the re-layout at each size change, and the
// handlers of the user's commands. Each handler runs inside one guard that reports an uncaught
// failure in an error box and leaves the window as the handler left it. The controls are made in
// main_window.cpp, the handlers live in main_window_handlers.cpp.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // `appDir` is the folder of the list files and the picture dialog's start, ending in '/'.
    MainWindow(widgets::Dialogs& dialogs, std::string appDir, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Loads the picture file at `path` as "Load image" does with a chosen file; a failure is
    // reported in the error box.
    void openPicture(const QString& path);

    // The size of the client area the window opens with.
    static constexpr int OpeningWidth = 762;
    static constexpr int OpeningHeight = 679;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls();
    void createButtonBar();
    void createInfoPanel();
    void createOptionsPanel();
    void createEditPanel();
    void connectHandlers();
    // The preview's zoom and holes: its menu, the window's keys for them, the arrow keys.
    void createPreviewCommands();

    // Runs a handler; a failure is reported and ends it. Returns whether it completed.
    template <typename Handler> bool guarded(Handler&& handler);
    void reportFailure(const std::string& message);

    void relayout();
    void loadLists();
    // Whether the lists are saved: false when the user kept the files as they are.
    bool saveLists();
    void buildColorItemTable();
    void onNearestChanged(double distance);
    // Where the settings file keeps m_nearestBox's distance.
    static constexpr const char* NearestKey = "conversion/nearest";
    // Normal use, with the options panel open, or waiting for a colour pick.
    void setMainControlsEnabled(bool enabled);
    // A pick is ended by Escape or a click on "Select Color" as if the picture had been pressed,
    // but without adding a colour.
    void endPickWithoutColor();

    void loadPicture(const QString& file);
    // The folders the open and save dialogs start in (see DialogStartFolder).
    QString pictureDialogFolder() const;
    QString documentDialogFolder() const;
    void rememberDocumentFolder(const QString& file);
    // The holes overlay made anew from the lists as they stand, when it is shown.
    void updateHoles();
    // The pointer's tooltip on the preview while the holes are shown.
    void describePixel(QPoint position);

    void onLoadClicked();
    void onStartClicked();
    void onOptionsClicked();
    void onSaveClicked();
    void onCloseClicked();
    void onAddItemClicked();
    void onSelectColorClicked();
    void onChangeClicked();
    void onDeleteLineClicked();
    void onVariantsClicked();
    void onPreviewPressed(Qt::MouseButton button, QPoint position);
    void onPreviewMoved(QPoint position);
    void onStatusPanelClicked(int index);
    void onEscape();
    void onCopyRefused();
    void onHolesToggled(bool shown);
    void onMapSettingsClicked();
    void onPreviewMenuRequested(QPoint at);
    void onInspectStep(QPoint step);
    void onTerminationRequested(int signal);

    widgets::Dialogs& m_dialogs;
    const std::string m_appDir;
    lists::ListSession m_listSession;
    QString m_lastPicture;
    QString m_lastSavedDocument;
    // The loaded picture, shown by m_pictureCopy and m_preview.
    image::Bitmap m_picture;
    // The document shown by m_documentView.
    mapgen::MapDocument m_document;
    // Where a Start puts the tiles, kept in the settings file.
    mapgen::MapPlacement m_placement;
    // The item and colour lists shown by m_itemListView and m_colorListView.
    lists::ListModel* m_itemList = nullptr;
    lists::ListModel* m_colorList = nullptr;
    // The pairs' names, which the lists' tooltips and the picture's show, in step with the items.
    lists::NameList m_names;
    // The variant lines, kept in step with the item lines as the names are.
    lists::NameList m_variants;
    // Lives as long as the window: a run's empty list lines keep what earlier runs wrote.
    mapgen::ColorItemTable m_colorItemTable;
    // Set by "Select New": the next press on the preview adds the colour under it.
    bool m_pickingColor = false;
    // Set by a right-button press that picked a colour: the picture's menu that the same press
    // asks for is not shown.
    bool m_pickTookMenu = false;
    // The status text that "Select Color" replaced, shown again when a pick ends without a colour.
    QString m_statusBeforePick;
    // Set while Save File writes the document, which the window keeps painting meanwhile.
    bool m_saving = false;
    // A termination signal that came during Save File, which ends the process once the save has
    // stopped and removed its temporary file; 0 for none.
    int m_endingSignal = 0;
    std::unique_ptr<image::PixelReadout> m_readout;
    // Shown over the preview while the holes are on; none when the lists make no table.
    std::unique_ptr<HolesOverlay> m_holes;
    // Why the lists make no table, while the holes are on.
    QString m_holesProblem;

    widgets::ScrollBox* m_previewScroll = nullptr;
    image::ImageControl* m_preview = nullptr;
    image::PreviewZoom* m_previewZoom = nullptr;
    QMenu* m_previewMenu = nullptr;
    QAction* m_holesAction = nullptr;

    widgets::Panel* m_buttonBar = nullptr;
    // A hidden copy of the picture, whose size the status bar reports.
    image::ImageControl* m_pictureCopy = nullptr;
    QPushButton* m_loadButton = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_optionsButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_closeButton = nullptr;

    widgets::Panel* m_infoPanel = nullptr;
    widgets::Panel* m_zoomHolder = nullptr;
    widgets::Panel* m_zoomPanel = nullptr;
    // The zoom cells row by row; the thirteenth is the centre cell.
    std::array<widgets::Panel*, 25> m_zoomCells{};
    widgets::Panel* m_documentPanel = nullptr;
    widgets::TextView* m_documentView = nullptr;
    widgets::StatusBar* m_statusBar = nullptr;

    widgets::Panel* m_optionsPanel = nullptr;
    widgets::Panel* m_optionsCaption = nullptr;
    widgets::Panel* m_itemPanel = nullptr;
    QLabel* m_itemLabel = nullptr;
    QLineEdit* m_itemEdit = nullptr;
    QListView* m_itemListView = nullptr;
    QPushButton* m_addItemButton = nullptr;
    widgets::Panel* m_colorPanel = nullptr;
    QLabel* m_colorLabel = nullptr;
    QPushButton* m_selectColorButton = nullptr;
    QListView* m_colorListView = nullptr;
    // The two list views read as one table.
    lists::PairedListViews* m_pairedLists = nullptr;
    widgets::Panel* m_optionsButtonBar = nullptr;
    QPushButton* m_changeButton = nullptr;
    // How far a colour that no pair holds may lie from its nearest table colour to take its item,
    // for Start and the holes; kept in the settings file.
    QDoubleSpinBox* m_nearestBox = nullptr;
    QMenu* m_listMenu = nullptr;
    QAction* m_deleteLineAction = nullptr;
    QAction* m_variantsAction = nullptr;

    widgets::Panel* m_editPanel = nullptr;
    widgets::Panel* m_editSidePanel = nullptr;
    widgets::ScrollBox* m_editScroll = nullptr;
    image::ImageControl* m_editImage = nullptr;
};

template <typename Handler> bool MainWindow::guarded(Handler&& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& failure) {
        reportFailure(failure.what());
    }
    return false;
}

} // namespace app
