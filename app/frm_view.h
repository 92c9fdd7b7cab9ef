#pragma once

#include "image/bitmap.h"
#include "lists/list_folders.h"
#include "mapgen/color_item_table.h"
#include "mapgen/map_document.h"
#include "util/thread_priority.h"

#include <QWidget>
#include <array>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;

namespace image {
class ImageControl;
class PixelReadout;
} // namespace image

namespace lists {
class ListModel;
}

namespace widgets {
class Dialogs;
class Panel;
class ScrollBox;
class StatusBar;
class TextView;
} // namespace widgets

namespace app {

// What SetBusy keeps between entering and leaving the busy state.
struct BusyState {
    util::ThreadPriority priority;
};

// The main window: every control of the program, the re-layout at each size change, and the
// handlers of the user's commands. Each handler runs inside one guard that reports an uncaught
// failure in an error box and leaves the window as the handler left it.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    // `appDir` is the folder of the list files and the picture dialog's start, ending in '/'.
    TForm2(widgets::Dialogs& dialogs, std::string appDir, QWidget* parent = nullptr);
    ~TForm2() override;

    static constexpr int DesignClientWidth = 762;
    static constexpr int DesignClientHeight = 679;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createBottomBar();
    void createInfoPanel();
    void createOptionsPanel();
    void createEditPanel();
    void connectHandlers();

    // Runs a handler; a failure is reported and ends it. Returns whether it completed.
    template <typename Handler> bool guarded(Handler&& handler);
    void reportFailure(const std::string& message);

    void FormResize();
    void btnLoadClick();
    void imgPrwMouseDown(QPoint position);
    void imgPrwMouseMove(QPoint position);
    void FormCloseQuery();
    void FormCreate();
    void SaveLists();
    // Whether SaveLists may write the list whose file FormCreate read from `readPath`.
    enum class ListSave { Replace, Ask, Keep };
    bool mayReplace(ListSave& save, const std::string& readPath);
    void BuildColorItemTable();
    void Delete1Click();
    void btnChangeClick();
    void btnMountClick();
    void btnOptClick();
    void btnSaveClick();
    void btnCloseClick();
    void btnSelClick();
    void statusbarPanelClick(int index);
    void FormEscape();
    void EndPickWithoutColor();
    void btnAddItemClick();
    void mmZTMCopyRefused();
    void SetBusy(bool enter, BusyState& saved);

    // Normal use, with the options panel open, or waiting for a colour pick.
    void setMainControlsEnabled(bool enabled);

    widgets::Dialogs& m_dialogs;
    const std::string m_appDir;
    // Where FormCreate read the lists and where SaveLists writes them.
    lists::ListFolders m_listFolders;
    // A list is saved over its file only once it was read from it; a list that was not read (its
    // file failed, or the item file failed before it) replaces its file only with the user's
    // consent, asked at the first save.
    ListSave m_itemSave = ListSave::Ask;
    ListSave m_colorSave = ListSave::Ask;
    QString m_lastPicture;
    QString m_lastSavedDocument;
    // The loaded picture, shown by imgArq and imgPrw.
    image::Bitmap m_picture;
    // The document shown by mmZTM.
    mapgen::MapDocument m_document;
    // The item and colour lists shown by lstID and lstColor.
    lists::ListModel* m_itemList = nullptr;
    lists::ListModel* m_colorList = nullptr;
    // Lives as long as the window: a run's empty list lines keep what earlier runs wrote.
    mapgen::ColorItemTable m_colorItemTable;
    // Set by "Select New": the next press on the preview adds the colour under it.
    bool m_pickingColor = false;
    std::unique_ptr<image::PixelReadout> m_readout;

    widgets::ScrollBox* sbImg = nullptr;
    widgets::Panel* pnBot = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnMount = nullptr;
    QPushButton* btnOpt = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnClose = nullptr;
    image::ImageControl* imgPrw = nullptr;
    widgets::Panel* pnInfo = nullptr;
    widgets::Panel* pnLeftInf = nullptr;
    widgets::Panel* pnZoom = nullptr;
    // The zoom cells by index 1 to 25, row by row; index 13 is the centre cell pnZC.
    std::array<widgets::Panel*, 25> m_zoomCells{};
    widgets::Panel* pnFullInf = nullptr;
    widgets::StatusBar* statusbar = nullptr;
    widgets::Panel* pnOpt = nullptr;
    widgets::Panel* Panel2 = nullptr;
    QLabel* lblItm = nullptr;
    QPushButton* btnAddItem = nullptr;
    QListView* lstID = nullptr;
    QLineEdit* txtID = nullptr;
    widgets::Panel* Panel3 = nullptr;
    QLabel* lblClr = nullptr;
    QListView* lstColor = nullptr;
    QPushButton* btnSel = nullptr;
    widgets::Panel* pnInfoColor = nullptr;
    widgets::Panel* pnBotColor = nullptr;
    QPushButton* btnChange = nullptr;
    widgets::TextView* mmZTM = nullptr;
    QPushButton* btnSave = nullptr;
    widgets::Panel* pnEdit = nullptr;
    widgets::Panel* Panel1 = nullptr;
    widgets::ScrollBox* ScrollBox1 = nullptr;
    image::ImageControl* imgEdt = nullptr;
    image::ImageControl* imgArq = nullptr;
    QMenu* popList = nullptr;
    QAction* Delete1 = nullptr;
};

} // namespace app
