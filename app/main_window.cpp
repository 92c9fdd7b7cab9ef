/*
 * Builds the main window: creates its controls in code at fixed pixel positions, gives them object
 * and accessible names, and connects their signals to the handlers. The constructor runs in a
 * fixed order: controls first, then connections, and the lists are loaded last. The item and
 * colour list models share the window's names, and row changes in the item model are passed on to
 * the names and variants so that these stay in step line by line. Command signals reach their
 * handlers through guarded, and shortcut keys act by clicking buttons. The child widgets hold
 * pointers into the window's members, so the destructor has to undo some of these links before the
 * members go.
 */
#include "app/main_window.h"

#include "app/command_keys.h"
#include "app/holes_overlay.h"
#include "app/map_settings_dialog.h"
#include "app/termination_watch.h"
#include "image/ui/color_value_text.h"
#include "image/ui/image_control.h"
#include "image/ui/pixel_readout.h"
#include "lists/ui/color_list_model.h"
#include "lists/ui/color_row_delegate.h"
#include "lists/ui/item_row_delegate.h"
#include "lists/ui/list_model.h"
#include "lists/ui/paired_list_views.h"
#include "widgets/align.h"
#include "widgets/panel.h"
#include "widgets/readable_color.h"
#include "widgets/scroll_box.h"
#include "widgets/status_bar.h"
#include "widgets/text_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>

namespace app {

namespace {

using widgets::Align;
using widgets::Bevel;
using widgets::Panel;

// Red is the lowest byte of a ColorValue and blue the highest: 51 + 58 * 256 + 66 * 65536 =
// 4340275.
const QColor Teal(0, 128, 128);
const QColor ScrollBoxBackground(51, 58, 66); // ColorValue 4340275
const QColor ApplicationWorkspace(171, 171, 171);

// The size is in pixels, not points, so text does not grow with the screen's DPI setting while the
// controls around it keep their fixed pixel geometry.
QFont PixelFont(const QString& family, int pixels, bool bold = false) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The object name is what the tests find a control by; assistive tools hear its accessible name.
template <typename Control> Control* Named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// Both overloads return the control in its own type, so creating, naming and storing a control fit
// in one expression.
template <typename Control>
Control* Named(Control* control, const char* name, const QString& accessibleName) {
    control->setAccessibleName(accessibleName);
    return Named(control, name);
}

// The parent given here owns the panel, as Qt parents do, so callers keep plain pointers and never
// delete it. The accessible name is required because most panels have no caption that could serve
// as one.
Panel* MakePanel(QWidget* parent, const char* name, const QString& accessibleName, Bevel outer,
                 Bevel inner, int bevelWidth, int borderWidth = 0) {
    auto* panel = Named(new Panel(parent), name, accessibleName);
    panel->setBevelOuter(outer);
    panel->setBevelInner(inner);
    panel->setBevelWidth(bevelWidth);
    panel->setBorderWidth(borderWidth);
    return panel;
}

// No accessible name is passed: Qt uses a button's text for it.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
    return Named(new QPushButton(text, parent), name);
}

// Teal captions; on a dark background a lighter teal, readable at a contrast of 4.5:1.
QColor CaptionColor(const QWidget* widget) {
    // The colour is worked out from the palette at the moment of the call, so the widget needs its
    // parent first to inherit the right background. Lightness runs from 0 to 255: a grey of 48
    // gets the adjusted teal, a grey of 240 the plain one.
    const QColor background = widget->palette().color(QPalette::Window);
    return background.lightness() < 128 ? widgets::ReadableOn(Teal, background) : Teal;
}

QLabel* MakeTealLabel(QWidget* parent, const char* name, const QString& text, QPoint at) {
    auto* label = Named(new QLabel(text, parent), name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, CaptionColor(label));
    label->setPalette(palette);
    // The label is in no layout, so it has to be sized to its text by hand. createOptionsPanel
    // later reads the colour caption's right edge to place the button beside it.
    label->adjustSize();
    label->move(at);
    return label;
}

// A list view whose rows all have one height and are laid out in batches: a list may hold
// millions of lines.
template <typename Delegate>
QListView* MakeListView(QWidget* parent, const char* name, QAbstractItemModel* model,
                        const QString& accessibleName, const QRect& geometry) {
    auto* view = Named(new QListView(parent), name);
    view->setModel(model);
    view->setAccessibleName(accessibleName);
    view->setGeometry(geometry);
    // A view does not take ownership of its delegate; making the view the delegate's parent is
    // what frees it.
    view->setItemDelegate(new Delegate(view));
    view->setUniformItemSizes(true);
    view->setLayoutMode(QListView::Batched);
    return view;
}

// The object names of the zoom cells, row by row, with the centre cell in the middle.
constexpr std::array<const char*, 25> ZoomCellNames{
    "pnZ1",  "pnZ2",  "pnZ3",  "pnZ4",  "pnZ5",  "pnZ6",  "pnZ7",  "pnZ8",  "pnZ9",
    "pnZ10", "pnZ11", "pnZ12", "pnZC",  "pnZ13", "pnZ14", "pnZ15", "pnZ16", "pnZ17",
    "pnZ18", "pnZ19", "pnZ20", "pnZ21", "pnZ22", "pnZ23", "pnZ24"};

// Where the zoom cell `k` (row by row) lies from the pixel under the pointer.
QString ZoomCellOffset(std::size_t k) {
    // The cast comes before the subtraction because k is unsigned and 0 - 2 would wrap round. For
    // k = 13, 13 % 5 - 2 = 1 and 13 / 5 - 2 = 0, giving "1 right"; for k = 0 both are -2, giving
    // "2 left, 2 up". Cell 12 is the centre.
    const int dx = static_cast<int>(k % 5) - 2;
    const int dy = static_cast<int>(k / 5) - 2;
    if (dx == 0 && dy == 0) {
        return QStringLiteral("The pixel under the pointer");
    }
    QStringList parts;
    if (dx != 0) {
        parts << QStringLiteral("%1 %2").arg(std::abs(dx)).arg(dx < 0 ? "left" : "right");
    }
    if (dy != 0) {
        parts << QStringLiteral("%1 %2").arg(std::abs(dy)).arg(dy < 0 ? "up" : "down");
    }
    return parts.join(", ");
}

// A zoom cell as assistive tools hear it: named by its place in the grid, "zoom cell, row 3,
// column 4", and described by where it lies and what it shows, "1 right: #RRGGBB, colour value N".
QString ZoomCellName(std::size_t k) {
    return QStringLiteral("zoom cell, row %1, column %2").arg(k / 5 + 1).arg(k % 5 + 1);
}

// The two-argument form of arg fills both places in one pass, so a percent sign in either text
// could not be taken for another place marker.
QString ZoomCellDescription(std::size_t k, const QColor& color) {
    return QStringLiteral("%1: %2").arg(ZoomCellOffset(k), image::ColorValueText(color));
}

// The window is announced as a window, not as a pane of some other one.
QAccessibleInterface* MainWindowAccessible(const QString& className, QObject* object) {
    // Qt offers a factory the names of an object's class and its base classes in turn. Returning
    // null passes the object on to the other factories, so the child widgets keep their usual
    // interfaces.
    if (object != nullptr && object->isWidgetType() &&
        className == QLatin1String(MainWindow::staticMetaObject.className())) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

} // namespace

// The steps depend on each other: connectHandlers uses the pointers that createControls fills in,
// and the nearest-colour box gets its stored value before its signal is connected.
MainWindow::MainWindow(widgets::Dialogs& dialogs, std::string appDir, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs), m_appDir(std::move(appDir)) {
    // The initialiser of a function-local static runs once per process, so constructing another
    // window does not install the factory again.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(&MainWindowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    m_placement = RememberedMapPlacement();
    setObjectName("Form2");
    setWindowTitle("Tilvrane Lite (By Quorvek)");
    setFont(PixelFont("Tahoma", 11));
    setAutoFillBackground(true);
    createControls();
    connectHandlers();
    createPreviewCommands();
    connect(new TerminationWatch(this), &TerminationWatch::requested, this,
            &MainWindow::onTerminationRequested);
    resize(OpeningWidth, OpeningHeight);
    move(0, 0);
    // Loading comes last, when the models, views and connections it may touch exist.
    guarded([this] { loadLists(); });
}

// C++ destroys the window's members after this body, and the child objects later still, in
// QWidget's destructor. That order is the reason for the steps below. Deleting a child by hand is
// fine in Qt: it takes itself off its parent's list, so it is not deleted twice.
MainWindow::~MainWindow() {
    // The view goes before the document it shows, which is destroyed ahead of the child widgets.
    delete m_documentView;
    // The lists' models outlive the names, as children of the window.
    m_itemList->setNames(nullptr);
    m_colorList->setNames(nullptr);
}

// The order of creation matters twice. Qt stacks a new child above its earlier siblings, so the
// options and editor panels lie over the picture area, and the readout needs parts that
// createInfoPanel makes.
void MainWindow::createControls() {
    m_previewScroll = Named(new widgets::ScrollBox(this), "sbImg", "Picture area");
    widgets::SetAlign(m_previewScroll, Align::Client);
    m_previewScroll->setBackgroundColor(ScrollBoxBackground);
    m_previewScroll->setScrollStep(5);

    createButtonBar();

    m_preview = Named(new image::ImageControl(m_previewScroll->content()), "imgPrw", "Picture");
    m_preview->setGeometry(31, 20, 407, 261);
    m_preview->setCursor(Qt::CrossCursor);

    createInfoPanel();
    createOptionsPanel();
    createEditPanel();

    // The menu can be created after the lists that open it, because their lambdas read m_listMenu
    // only when a menu is asked for.
    m_listMenu = Named(new QMenu(this), "popList");
    m_deleteLineAction = Named(m_listMenu->addAction("Delete"), "Delete1");
    m_variantsAction = Named(m_listMenu->addAction("Variants..."), "actVariants");
    // Has to follow createInfoPanel: the status bar is dereferenced here and the zoom cells must
    // already be filled in.
    m_readout = std::make_unique<image::PixelReadout>(*m_statusBar, m_zoomCells);
}

void MainWindow::createButtonBar() {
    m_buttonBar = MakePanel(this, "pnBot", "Commands", Bevel::Lowered, Bevel::None, 2, 2);
    widgets::SetAlign(m_buttonBar, Align::Bottom);
    m_buttonBar->resize(OpeningWidth, 34);

    m_pictureCopy =
        Named(new image::ImageControl(m_buttonBar), "imgArq", "Loaded picture, not shown");
    m_pictureCopy->setGeometry(606, 10, 27, 24);
    m_pictureCopy->hide();

    // Unless setTabOrder says otherwise, Tab visits controls in the order they were created, so
    // moving these lines changes the keyboard order: load, start, options, close, save. The hidden
    // edit button is skipped.
    m_loadButton = MakeButton(m_buttonBar, "btnLoad", "Load image");
    m_loadButton->setFont(PixelFont("Tahoma", 13));
    m_startButton = MakeButton(m_buttonBar, "btnMount", "Start Monunt ZTM");
    m_startButton->setFont(PixelFont("Tahoma", 13));
    m_optionsButton = MakeButton(m_buttonBar, "btnOpt", "Options");
    m_editButton = MakeButton(m_buttonBar, "btnEdit", "Edit Image");
    m_editButton->hide();
    m_closeButton = MakeButton(m_buttonBar, "btnClose", "Close");
    m_saveButton = MakeButton(m_buttonBar, "btnSave", "Save File");
}

void MainWindow::createInfoPanel() {
    m_infoPanel =
        MakePanel(this, "pnInfo", "Inspector and document", Bevel::Raised, Bevel::Lowered, 1);
    widgets::SetAlign(m_infoPanel, Align::Bottom);
    m_infoPanel->resize(OpeningWidth, 107);

    // The height of 103 is what remains of the info panel's 107 once its outer and inner bevels,
    // one pixel each, are taken off at top and bottom.
    m_zoomHolder = MakePanel(m_infoPanel, "pnLeftInf", "Zoom area", Bevel::None, Bevel::None, 1);
    widgets::SetAlign(m_zoomHolder, Align::Left);
    m_zoomHolder->resize(105, 103);

    m_zoomPanel = MakePanel(m_zoomHolder, "pnZoom", "Zoom: the inspected pixel and its neighbours",
                            Bevel::Raised, Bevel::None, 3);
    widgets::SetAlign(m_zoomPanel, Align::Left);
    m_zoomPanel->resize(105, 103);
    m_zoomPanel->setBackgroundColor(ApplicationWorkspace);

    for (std::size_t k = 0; k < m_zoomCells.size(); ++k) {
        const int column = static_cast<int>(k % 5);
        const int row = static_cast<int>(k / 5);
        auto* cell =
            MakePanel(m_zoomPanel, ZoomCellNames[k], ZoomCellName(k), Bevel::None, Bevel::None, 1);
        // The offset of 3 clears the zoom panel's bevel, which is 3 wide. Cell 13 is column 3, row
        // 2 and so lies at 63, 43; the last cell ends at 3 + 5 * 20 = 103, the panel's full
        // height.
        cell->setGeometry(3 + 20 * column, 3 + 20 * row, 20, 20);
        // k is captured by value because the cell keeps the function after the loop has ended. The
        // description is built from the colour handed in, so it follows what the cell shows.
        cell->setColorDescription(
            [k](const QColor& color) { return ZoomCellDescription(k, color); });
        m_zoomCells[k] = cell;
    }
    // Row 2, column 2 counted from zero: 2 * 5 + 2 = 12. The frame marks the cell of the inspected
    // pixel.
    Panel* centre = m_zoomCells[12];
    centre->setBevelInner(Bevel::Raised);
    centre->setTileFrame(true);

    m_documentPanel =
        MakePanel(m_infoPanel, "pnFullInf", "Document and status", Bevel::Raised, Bevel::Raised, 1);
    widgets::SetAlign(m_documentPanel, Align::Client);

    m_documentView = Named(new widgets::TextView(m_documentPanel), "mmZTM");
    // The view shows the window's own m_document, so it must not outlive it; the destructor
    // deletes the view first for this reason.
    m_documentView->setSource(m_document);
    widgets::SetAlign(m_documentView, Align::Client);

    m_statusBar = Named(new widgets::StatusBar(m_documentPanel), "statusbar");
    widgets::SetAlign(m_statusBar, Align::Bottom);
    m_statusBar->resize(OpeningWidth, 19);
    // The order of these calls matters: panelClicked tells onStatusPanelClicked which panel was
    // hit by its index alone. Note that Y stands before X.
    m_statusBar->addPanel(99, Qt::AlignHCenter, QString());
    m_statusBar->addPanel(80, Qt::AlignRight, "w");
    m_statusBar->addPanel(80, Qt::AlignRight, "h");
    m_statusBar->addPanel(80, Qt::AlignRight, "Y");
    m_statusBar->addPanel(80, Qt::AlignRight, "X");
}

void MainWindow::createOptionsPanel() {
    m_optionsPanel = MakePanel(this, "pnOpt", "Options", Bevel::Raised, Bevel::Lowered, 3);
    m_optionsPanel->resize(392, 377);
    // The panel starts hidden and has no alignment, so it floats over the window at its own size
    // instead of taking space from the picture area.
    m_optionsPanel->hide();

    m_itemPanel = MakePanel(m_optionsPanel, "Panel2", "Items", Bevel::Lowered, Bevel::Lowered, 3);
    m_itemPanel->setGeometry(13, 51, 177, 273);
    m_itemLabel = MakeTealLabel(m_itemPanel, "lblItm", "ItemID:", {8, 14});
    m_addItemButton = MakeButton(m_itemPanel, "btnAddItem", "Add");
    m_addItemButton->setGeometry(8, 243, 161, 23);
    // Both models belong to the window and are given plain pointers to its members. The names are
    // shared, so one item line's name serves the item list and the colour list alike; only the
    // colour list gets the variants.
    m_itemList = new lists::ListModel(this);
    m_colorList = new lists::ColorListModel(this);
    m_itemList->setNames(&m_names);
    m_colorList->setNames(&m_names);
    m_colorList->setVariants(&m_variants);
    // Connected first, so that whatever follows an item line's change finds the names and
    // variants in step.
    connect(m_itemList, &QAbstractItemModel::rowsRemoved, this, [this](auto, int first, int last) {
        for (int row = last; row >= first; --row) {
            m_names.itemRemoved(static_cast<std::size_t>(row));
            m_variants.itemRemoved(static_cast<std::size_t>(row));
        }
    });
    connect(m_itemList, &QAbstractItemModel::rowsInserted, this, [this](auto, int first, int last) {
        // Goes upwards, so each line is inserted at its final place. For rows 3 and 4 in a list of
        // three lines, starting with 4 would point past the end.
        for (int row = first; row <= last; ++row) {
            m_names.itemInserted(static_cast<std::size_t>(row));
            m_variants.itemInserted(static_cast<std::size_t>(row));
        }
    });
    m_itemListView = MakeListView<lists::ItemRowDelegate>(m_itemPanel, "lstID", m_itemList,
                                                          "Item numbers", {8, 38, 161, 199});
    m_itemEdit = Named(new QLineEdit(m_itemPanel), "txtID");
    m_itemEdit->setGeometry(48, 11, 121, 21);
    // Limits the number of characters, for pasted text too; it does not check that they form a
    // number.
    m_itemEdit->setMaxLength(4);
    m_itemEdit->setAccessibleName("ItemID");

    m_colorPanel =
        MakePanel(m_optionsPanel, "Panel3", "Colours", Bevel::Lowered, Bevel::Lowered, 3);
    m_colorPanel->setGeometry(203, 51, 177, 273);
    m_colorLabel = MakeTealLabel(m_colorPanel, "lblClr", "ColorID:", {8, 14});
    m_colorListView = MakeListView<lists::ColorRowDelegate>(m_colorPanel, "lstColor", m_colorList,
                                                            "Colour values", {8, 38, 161, 228});
    for (QListView* list : {m_itemListView, m_colorListView}) {
        // Only a left click focuses a list, so the list that "Delete" works on is the one the user
        // chose before opening the menu.
        list->setFocusPolicy(Qt::TabFocus);
        // Mouse events in a scrolling view go to its viewport, not to the view itself, so the
        // filter has to sit there.
        list->viewport()->installEventFilter(this);
        // For scrolling views Qt reports the requested position in viewport coordinates, which is
        // why the viewport, not the list, maps it to the screen.
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](QPoint at) { m_listMenu->popup(list->viewport()->mapToGlobal(at)); });
    }
    // Needs both views, and has to exist before connectHandlers connects its delete and menu
    // requests.
    m_pairedLists = new lists::PairedListViews(m_itemListView, m_colorListView, this);
    m_selectColorButton = MakeButton(m_colorPanel, "btnSel", "Select New");
    // Where the caption's font is wider than planned, the button starts after it, so that the
    // caption's colon stays in sight; its right edge stays.
    const int selectLeft = std::max(50, m_colorLabel->geometry().right() + 3);
    // The right edge stays at 169, the same as the list's below (8 + 161). A caption 60 pixels
    // wide at x = 8 has its right edge at 67, so the button starts at 70 and is 99 wide; with a
    // caption of 40 or less it starts at 50.
    m_selectColorButton->setGeometry(selectLeft, 11, 169 - selectLeft, 21);

    // Between the lists and the button bar.
    Named(new QLabel(QStringLiteral("Nearest colours within:"), m_optionsPanel), "lblNearest")
        ->setGeometry(13, 325, 185, 18);
    m_nearestBox = Named(new QDoubleSpinBox(m_optionsPanel), "spnNearest",
                         QStringLiteral("Nearest colours within"));
    // The farthest two RGB colours, black and white, are 255 times the square root of 3 apart,
    // about 441.67, so 442 takes in any pair of colours.
    m_nearestBox->setRange(0, 442);
    m_nearestBox->setDecimals(2);
    // The panels above end at 51 + 273 = 324, so this row starts at 325. The box has the left edge
    // and width of the colour panel.
    m_nearestBox->setGeometry(203, 325, 177, 18);
    m_nearestBox->setToolTip(QStringLiteral(
        "A colour that no pair holds takes the item of its nearest table colour when that lies "
        "this near in RGB space; 0 matches exact colours only"));
    // Range and decimals are set first because setValue clamps and rounds to them. A missing or
    // unreadable setting gives 0, exact matches only. valueChanged is not connected yet, so
    // restoring the value does not run onNearestChanged. QSettings finds its place by the
    // organisation and application names, which main sets before it creates the window.
    m_nearestBox->setValue(QSettings().value(NearestKey, 0.0).toDouble());

    m_optionsCaption =
        MakePanel(m_optionsPanel, "pnInfoColor", "Colors and items", Bevel::None, Bevel::None, 1);
    widgets::SetAlign(m_optionsCaption, Align::Top);
    m_optionsCaption->resize(392, 36);
    m_optionsCaption->setCaption("Colors and items");
    m_optionsCaption->setFont(PixelFont("Tahoma", 16, true));
    // Changes a copy of the palette and sets it back, so colours other than the caption's stay as
    // they were.
    QPalette captionPalette = m_optionsCaption->palette();
    captionPalette.setColor(QPalette::WindowText, CaptionColor(m_optionsCaption));
    m_optionsCaption->setPalette(captionPalette);

    m_optionsButtonBar = MakePanel(m_optionsPanel, "pnBotColor", "Apply the lists", Bevel::Lowered,
                                   Bevel::None, 2, 2);
    widgets::SetAlign(m_optionsButtonBar, Align::Bottom);
    m_optionsButtonBar->resize(392, 34);
    m_changeButton = MakeButton(m_optionsButtonBar, "btnChange", "Change");
    m_changeButton->resize(317, 31);

    // Comes after the last aligned child is added, so that the caption and the button bar both
    // take part. Qt holds back a hidden widget's resize event until it is shown, so the layout is
    // asked for here.
    m_optionsPanel->realign();
    // Each call puts its second widget directly after its first, so a chain has to be built from
    // its start: items, colours, caption, button bar. The calls after these set the order inside
    // the two list panels.
    QWidget::setTabOrder(m_itemPanel, m_colorPanel);
    QWidget::setTabOrder(m_colorPanel, m_optionsCaption);
    QWidget::setTabOrder(m_optionsCaption, m_optionsButtonBar);
    QWidget::setTabOrder(m_addItemButton, m_itemListView);
    QWidget::setTabOrder(m_itemListView, m_itemEdit);
    QWidget::setTabOrder(m_colorListView, m_selectColorButton);
}

void MainWindow::createEditPanel() {
    m_editPanel =
        MakePanel(this, "pnEdit", "Picture editor, not shown", Bevel::Raised, Bevel::Lowered, 3);
    m_editPanel->setGeometry(444, 71, 197, 154);
    m_editPanel->hide();

    m_editSidePanel =
        MakePanel(m_editPanel, "Panel1", "Editor tools", Bevel::Raised, Bevel::None, 1);
    widgets::SetAlign(m_editSidePanel, Align::Right);
    m_editSidePanel->resize(84, 154);
    // The caption is the designer's placeholder, which the panel shows but which names nothing.
    m_editSidePanel->setCaption("Panel1");
    m_editSidePanel->setAccessibleName("Editor tools");

    m_editScroll = Named(new widgets::ScrollBox(m_editPanel), "ScrollBox1", "Editor picture area");
    widgets::SetAlign(m_editScroll, Align::Client);
    m_editScroll->setBackgroundColor(ScrollBoxBackground);
    m_editScroll->setScrollStep(5);

    m_editImage =
        Named(new image::ImageControl(m_editScroll->content()), "imgEdt", "Edited picture");
    m_editImage->move(16, 5);
    m_editImage->setCursor(Qt::CrossCursor);
    // As for the options panel: hidden, and laid out once its aligned children are in place.
    m_editPanel->realign();
}

void MainWindow::connectHandlers() {
    // Takes a pointer to a member function, so a new button needs one line below and cannot miss
    // the guard. The window is the connection's context object, so Qt drops the connection when
    // the window goes.
    const auto onClick = [this](QPushButton* button, void (MainWindow::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(m_loadButton, &MainWindow::onLoadClicked);
    onClick(m_startButton, &MainWindow::onStartClicked);
    onClick(m_optionsButton, &MainWindow::onOptionsClicked);
    onClick(m_saveButton, &MainWindow::onSaveClicked);
    onClick(m_closeButton, &MainWindow::onCloseClicked);
    onClick(m_addItemButton, &MainWindow::onAddItemClicked);
    onClick(m_selectColorButton, &MainWindow::onSelectColorClicked);
    onClick(m_changeButton, &MainWindow::onChangeClicked);
    // The box reports values while they are being typed, not only when editing ends: typing 12
    // over a selected value reports 1 and then 12, so the handler has to cope with values in
    // between.
    connect(m_nearestBox, &QDoubleSpinBox::valueChanged, this,
            [this](double distance) { guarded([this, distance] { onNearestChanged(distance); }); });
    connect(m_deleteLineAction, &QAction::triggered, this,
            [this] { guarded([this] { onDeleteLineClicked(); }); });
    connect(m_variantsAction, &QAction::triggered, this,
            [this] { guarded([this] { onVariantsClicked(); }); });
    connect(m_preview, &image::ImageControl::mousePressed, this,
            [this](Qt::MouseButton button, QPoint at) {
                guarded([this, button, at] { onPreviewPressed(button, at); });
            });
    connect(m_preview, &image::ImageControl::mouseMoved, this,
            [this](QPoint at) { guarded([this, at] { onPreviewMoved(at); }); });
    connect(m_statusBar, &widgets::StatusBar::panelClicked, this,
            [this](int index) { guarded([this, index] { onStatusPanelClicked(index); }); });
    // A QShortcut works for its whole window by default, so Escape reaches onEscape whichever
    // control has the focus.
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this,
            [this] { guarded([this] { onEscape(); }); });
    connect(m_documentView, &widgets::TextView::copyRefused, this,
            [this] { guarded([this] { onCopyRefused(); }); });
    // A failure in the view may come from a paint: its box comes after the paint.
    connect(
        m_documentView, &widgets::TextView::failed, this,
        [this](const QString& message) { reportFailure(message.toUtf8().toStdString()); },
        Qt::QueuedConnection);
    // Qt's list of standard keys can be empty on a platform, so open, start, save and close also
    // name a fixed key. Where a fixed key is a standard one as well, such as Ctrl+O,
    // AddCommandKeys adds it once. The options button has standard keys only and gets none where
    // the platform defines none.
    AddCommandKeys(this, {{m_loadButton, QList<QKeySequence>{Qt::CTRL | Qt::Key_O} +
                                             QKeySequence::keyBindings(QKeySequence::Open)},
                          {m_startButton, QList<QKeySequence>{Qt::Key_F5} +
                                              QKeySequence::keyBindings(QKeySequence::Refresh)},
                          {m_optionsButton, QKeySequence::keyBindings(QKeySequence::Preferences)},
                          {m_saveButton, QList<QKeySequence>{Qt::CTRL | Qt::Key_S} +
                                             QKeySequence::keyBindings(QKeySequence::Save)},
                          {m_closeButton, QList<QKeySequence>{Qt::CTRL | Qt::Key_Q} +
                                              QKeySequence::keyBindings(QKeySequence::Quit) +
                                              QKeySequence::keyBindings(QKeySequence::Close)}});
    // Clicks the button instead of calling the handler, so Return also goes through the guard and
    // does nothing while the button is disabled.
    connect(m_itemEdit, &QLineEdit::returnPressed, m_addItemButton, &QPushButton::click);
    // Ends in the same handler as the menu's "Delete", so both ways of deleting a line behave
    // alike.
    connect(m_pairedLists, &lists::PairedListViews::deleteRequested, this,
            [this] { guarded([this] { onDeleteLineClicked(); }); });
    connect(m_pairedLists, &lists::PairedListViews::menuRequested, this,
            [this](QListView* list, QPoint at) {
                m_listMenu->popup(list->viewport()->mapToGlobal(at));
            });
    // Qt emits this when the desktop session is ending and programs should save their data. The
    // session manager it passes is ignored; the lists are just saved.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this] { guarded([this] { saveLists(); }); });
}

} // namespace app
