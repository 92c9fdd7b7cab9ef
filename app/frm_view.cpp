/*
 * Runs the window that turns a loaded bitmap into a text document with the help of a colour list
 * and an item list. Construction builds the controls, wires their signals through guarded and then
 * reads both lists; closing, "Change" and an ending session write them back. A run builds
 * m_colorItemTable from the two list models, and ScanImage fills m_document from m_picture for
 * mmZTM to show. Opening the options panel disables the bottom bar until "Change" finds both lists
 * equally long. In between, m_pickingColor makes the next press on the preview a colour pick.
 */
#include "app/frm_view.h"

#include "app/scan_image.h"
#include "image/bmp_file.h"
#include "image/ui/image_control.h"
#include "image/ui/picture_preview_pane.h"
#include "image/ui/pixel_readout.h"
#include "lists/list_store.h"
#include "lists/ui/color_row_delegate.h"
#include "lists/ui/item_row_delegate.h"
#include "lists/ui/list_model.h"
#include "mapgen/elapsed_time_text.h"
#include "mapgen/long_time_format.h"
#include "util/error_report.h"
#include "util/file_io.h"
#include "util/line_source.h"
#include "util/text_routines.h"
#include "widgets/align.h"
#include "widgets/arrange_controls.h"
#include "widgets/dialogs.h"
#include "widgets/panel.h"
#include "widgets/scroll_box.h"
#include "widgets/show_box.h"
#include "widgets/status_bar.h"
#include "widgets/text_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QShortcut>
#include <exception>
#include <future>

namespace app {

namespace {

using widgets::Align;
using widgets::Bevel;
using widgets::Panel;

const QColor Teal(0, 128, 128);
// The number is 51 + 58 * 256 + 66 * 65536, with red in the lowest byte.
const QColor ScrollBoxBackground(51, 58, 66); // ColorValue 4340275
const QColor ApplicationWorkspace(171, 171, 171);

// Sizes are in pixels, like the fixed control geometry, so the text does not grow with the
// screen's DPI while the controls stay put.
QFont PixelFont(const QString& family, int pixels, bool bold = false) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Returns the control with its own type, so that creating, naming and storing it fit in one
// expression.
template <typename Control> Control* Named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A failure's message may hold list text, which the lists show as one character a byte, and file
// names in the system's encoding (UTF-8): text that is not valid UTF-8 is read as the lists read
// it.
QString MessageText(const std::string& bytes) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // A lone byte 0xE9, for example, is not valid UTF-8, so the whole text is then read as Latin-1
    // and that byte shows as "é".
    return QUtf8StringView(view.data(), view.size()).isValidUtf8() ? QString::fromUtf8(view)
                                                                   : QString::fromLatin1(view);
}

Panel* MakePanel(QWidget* parent, const char* name, Bevel outer, Bevel inner, int bevelWidth,
                 int borderWidth = 0) {
    auto* panel = Named(new Panel(parent), name);
    panel->setBevelOuter(outer);
    panel->setBevelInner(inner);
    panel->setBevelWidth(bevelWidth);
    panel->setBorderWidth(borderWidth);
    return panel;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
    return Named(new QPushButton(text, parent), name);
}

// No layout manages the label, so it takes its size from its text here. createOptionsPanel relies
// on that size when it places btnSel beside lblClr.
QLabel* MakeTealLabel(QWidget* parent, const char* name, const QString& text, QPoint at) {
    auto* label = Named(new QLabel(text, parent), name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Teal);
    label->setPalette(palette);
    label->adjustSize();
    label->move(at);
    return label;
}

// The names of the zoom cells by index 1 to 25: row by row, with the centre cell in the middle.
constexpr std::array<const char*, 25> ZoomCellNames{
    "pnZ1",  "pnZ2",  "pnZ3",  "pnZ4",  "pnZ5",  "pnZ6",  "pnZ7",  "pnZ8",  "pnZ9",
    "pnZ10", "pnZ11", "pnZ12", "pnZC",  "pnZ13", "pnZ14", "pnZ15", "pnZ16", "pnZ17",
    "pnZ18", "pnZ19", "pnZ20", "pnZ21", "pnZ22", "pnZ23", "pnZ24"};

} // namespace

// The order matters: connectHandlers and the resize handling use the control pointers that
// createControls sets. FormCreate comes last and under the guard, so a list that cannot be read is
// reported and the window still comes up.
TForm2::TForm2(widgets::Dialogs& dialogs, std::string appDir, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs), m_appDir(std::move(appDir)) {
    setObjectName("Form2");
    setWindowTitle("Tilvrane Lite (By Quorvek)");
    setFont(PixelFont("Tahoma", 11));
    setAutoFillBackground(true);
    createControls();
    connectHandlers();
    resize(DesignClientWidth, DesignClientHeight);
    move(0, 0);
    guarded([this] { FormCreate(); });
}

// Deleting a child widget also takes it out of its parent's list of children, so the QWidget
// destructor does not delete it a second time.
TForm2::~TForm2() {
    // The view goes before the document it shows, which is destroyed ahead of the child widgets.
    delete mmZTM;
}

void TForm2::createControls() {
    sbImg = Named(new widgets::ScrollBox(this), "sbImg");
    widgets::SetAlign(sbImg, Align::Client);
    sbImg->setBackgroundColor(ScrollBoxBackground);
    sbImg->setScrollStep(5);

    createBottomBar();

    imgPrw = Named(new image::ImageControl(sbImg->content()), "imgPrw");
    imgPrw->setGeometry(31, 20, 407, 261);
    imgPrw->setCursor(Qt::CrossCursor);
    imgPrw->setAccessibleName("Picture");

    createInfoPanel();
    createOptionsPanel();
    createEditPanel();

    popList = Named(new QMenu(this), "popList");
    Delete1 = Named(popList->addAction("Delete"), "Delete1");
    // The readout takes the status bar and the zoom cells, so it can be made only after
    // createInfoPanel has created them.
    m_readout = std::make_unique<image::PixelReadout>(*statusbar, m_zoomCells);
}

void TForm2::createBottomBar() {
    pnBot = MakePanel(this, "pnBot", Bevel::Lowered, Bevel::None, 2, 2);
    widgets::SetAlign(pnBot, Align::Bottom);
    pnBot->resize(DesignClientWidth, 34);

    // This control stays hidden. It receives the same picture as imgPrw, and btnLoadClick reads
    // the width and height for the status bar from it.
    imgArq = Named(new image::ImageControl(pnBot), "imgArq");
    imgArq->setGeometry(606, 10, 27, 24);
    imgArq->hide();

    btnLoad = MakeButton(pnBot, "btnLoad", "Load image");
    btnLoad->setFont(PixelFont("Tahoma", 13));
    btnMount = MakeButton(pnBot, "btnMount", "Start Monunt ZTM");
    btnMount->setFont(PixelFont("Tahoma", 13));
    btnOpt = MakeButton(pnBot, "btnOpt", "Options");
    btnEdit = MakeButton(pnBot, "btnEdit", "Edit Image");
    btnEdit->hide();
    btnClose = MakeButton(pnBot, "btnClose", "Close");
    btnSave = MakeButton(pnBot, "btnSave", "Save File");
}

void TForm2::createInfoPanel() {
    pnInfo = MakePanel(this, "pnInfo", Bevel::Raised, Bevel::Lowered, 1);
    widgets::SetAlign(pnInfo, Align::Bottom);
    pnInfo->resize(DesignClientWidth, 107);

    pnLeftInf = MakePanel(pnInfo, "pnLeftInf", Bevel::None, Bevel::None, 1);
    widgets::SetAlign(pnLeftInf, Align::Left);
    pnLeftInf->resize(105, 103);

    pnZoom = MakePanel(pnLeftInf, "pnZoom", Bevel::Raised, Bevel::None, 3);
    widgets::SetAlign(pnZoom, Align::Left);
    pnZoom->resize(105, 103);
    pnZoom->setBackgroundColor(ApplicationWorkspace);

    // The cells form a 5 by 5 grid with a pitch of 20 pixels, inset by 3. Index 13 gives column 2
    // and row 2, so the centre cell lies at (43, 43) and is stored at m_zoomCells[12].
    for (int index = 1; index <= 25; ++index) {
        const int column = (index - 1) % 5;
        const int row = (index - 1) / 5;
        auto* cell = MakePanel(pnZoom, ZoomCellNames[index - 1], Bevel::None, Bevel::None, 1);
        cell->setGeometry(3 + 20 * column, 3 + 20 * row, 20, 20);
        cell->setAccessibleName(QString::fromLatin1(ZoomCellNames[index - 1]));
        m_zoomCells[index - 1] = cell;
    }
    Panel* centre = m_zoomCells[12];
    centre->setBevelInner(Bevel::Raised);
    centre->setTileFrame(true);

    pnFullInf = MakePanel(pnInfo, "pnFullInf", Bevel::Raised, Bevel::Raised, 1);
    widgets::SetAlign(pnFullInf, Align::Client);

    mmZTM = Named(new widgets::TextView(pnFullInf), "mmZTM");
    mmZTM->setSource(m_document);
    widgets::SetAlign(mmZTM, Align::Client);

    statusbar = Named(new widgets::StatusBar(pnFullInf), "statusbar");
    widgets::SetAlign(statusbar, Align::Bottom);
    statusbar->resize(DesignClientWidth, 19);
    // Panel 0 holds the status messages. Its width of 99 is provisional, since FormResize gives it
    // whatever the four fixed panels leave. The other handlers address the panels by this order of
    // adding.
    statusbar->addPanel(99, Qt::AlignHCenter, QString());
    statusbar->addPanel(80, Qt::AlignRight, "w");
    statusbar->addPanel(80, Qt::AlignRight, "h");
    statusbar->addPanel(80, Qt::AlignRight, "Y");
    statusbar->addPanel(80, Qt::AlignRight, "X");
}

void TForm2::createOptionsPanel() {
    pnOpt = MakePanel(this, "pnOpt", Bevel::Raised, Bevel::Lowered, 3);
    pnOpt->resize(392, 377);
    pnOpt->hide();

    Panel2 = MakePanel(pnOpt, "Panel2", Bevel::Lowered, Bevel::Lowered, 3);
    Panel2->setGeometry(13, 51, 177, 273);
    lblItm = MakeTealLabel(Panel2, "lblItm", "ItemID:", {8, 14});
    btnAddItem = MakeButton(Panel2, "btnAddItem", "Add");
    btnAddItem->setGeometry(8, 243, 161, 23);
    // A view does not take ownership of its model, so the window is the parent of both.
    m_itemList = new lists::ListModel(this);
    m_colorList = new lists::ListModel(this);
    lstID = Named(new QListView(Panel2), "lstID");
    lstID->setModel(m_itemList);
    lstID->setAccessibleName("Item numbers");
    lstID->setGeometry(8, 38, 161, 199);
    lstID->setItemDelegate(new lists::ItemRowDelegate(lstID));
    // Uniform sizes spare the view from measuring each row, and batched layout spreads the work
    // over several passes. Without them a list of millions of lines would hold up the window.
    lstID->setUniformItemSizes(true);
    lstID->setLayoutMode(QListView::Batched);
    txtID = Named(new QLineEdit(Panel2), "txtID");
    txtID->setGeometry(48, 11, 121, 21);
    txtID->setMaxLength(4);
    txtID->setAccessibleName("ItemID");

    Panel3 = MakePanel(pnOpt, "Panel3", Bevel::Lowered, Bevel::Lowered, 3);
    Panel3->setGeometry(203, 51, 177, 273);
    lblClr = MakeTealLabel(Panel3, "lblClr", "ColorID:", {8, 14});
    lstColor = Named(new QListView(Panel3), "lstColor");
    lstColor->setModel(m_colorList);
    lstColor->setAccessibleName("Colour values");
    lstColor->setGeometry(8, 38, 161, 228);
    lstColor->setItemDelegate(new lists::ColorRowDelegate(lstColor));
    lstColor->setUniformItemSizes(true);
    lstColor->setLayoutMode(QListView::Batched);
    for (QListView* list : {lstID, lstColor}) {
        // Only a left click focuses a list, so the list that "Delete" works on is the one the user
        // chose before opening the menu.
        list->setFocusPolicy(Qt::TabFocus);
        // Mouse presses go to the viewport and not to the list itself, so the filter has to sit
        // there.
        list->viewport()->installEventFilter(this);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // For a scroll area the requested position is in viewport coordinates, hence the mapping
        // through the viewport. Both lists share the one menu, and Delete1Click works out which of
        // them is meant.
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](QPoint at) { popList->popup(list->viewport()->mapToGlobal(at)); });
    }
    btnSel = MakeButton(Panel3, "btnSel", "Select New");
    // Where the caption's font is wider than designed, the button starts after it, so that the
    // caption's colon stays in sight; its right edge stays.
    const int selLeft = std::max(50, lblClr->geometry().right() + 3);
    // The right edge is fixed at 169. With a caption ending at 60 the button starts at 63 and is
    // 106 wide; with a short caption it starts at 50 and is 119 wide.
    btnSel->setGeometry(selLeft, 11, 169 - selLeft, 21);

    pnInfoColor = MakePanel(pnOpt, "pnInfoColor", Bevel::None, Bevel::None, 1);
    widgets::SetAlign(pnInfoColor, Align::Top);
    pnInfoColor->resize(392, 36);
    pnInfoColor->setCaption("Colors and items");
    pnInfoColor->setFont(PixelFont("Tahoma", 16, true));
    QPalette captionPalette = pnInfoColor->palette();
    captionPalette.setColor(QPalette::WindowText, Teal);
    pnInfoColor->setPalette(captionPalette);

    pnBotColor = MakePanel(pnOpt, "pnBotColor", Bevel::Lowered, Bevel::None, 2, 2);
    widgets::SetAlign(pnBotColor, Align::Bottom);
    pnBotColor->resize(392, 34);
    btnChange = MakeButton(pnBotColor, "btnChange", "Change");
    btnChange->resize(317, 31);

    pnOpt->realign();
    QWidget::setTabOrder(Panel2, Panel3);
    QWidget::setTabOrder(Panel3, pnInfoColor);
    QWidget::setTabOrder(pnInfoColor, pnBotColor);
    QWidget::setTabOrder(btnAddItem, lstID);
    QWidget::setTabOrder(lstID, txtID);
    QWidget::setTabOrder(lstColor, btnSel);
}

void TForm2::createEditPanel() {
    pnEdit = MakePanel(this, "pnEdit", Bevel::Raised, Bevel::Lowered, 3);
    pnEdit->setGeometry(444, 71, 197, 154);
    pnEdit->hide();

    Panel1 = MakePanel(pnEdit, "Panel1", Bevel::Raised, Bevel::None, 1);
    widgets::SetAlign(Panel1, Align::Right);
    Panel1->resize(84, 154);
    Panel1->setCaption("Panel1");

    ScrollBox1 = Named(new widgets::ScrollBox(pnEdit), "ScrollBox1");
    widgets::SetAlign(ScrollBox1, Align::Client);
    ScrollBox1->setBackgroundColor(ScrollBoxBackground);
    ScrollBox1->setScrollStep(5);

    imgEdt = Named(new image::ImageControl(ScrollBox1->content()), "imgEdt");
    imgEdt->move(16, 5);
    imgEdt->setCursor(Qt::CrossCursor);
    pnEdit->realign();
}

// Every handler is called through guarded, because an exception must not escape from a slot into
// Qt's event loop. A handler added here needs the same wrapping.
void TForm2::connectHandlers() {
    const auto onClick = [this](QPushButton* button, void (TForm2::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(btnLoad, &TForm2::btnLoadClick);
    onClick(btnMount, &TForm2::btnMountClick);
    onClick(btnOpt, &TForm2::btnOptClick);
    onClick(btnSave, &TForm2::btnSaveClick);
    onClick(btnClose, &TForm2::btnCloseClick);
    onClick(btnAddItem, &TForm2::btnAddItemClick);
    onClick(btnSel, &TForm2::btnSelClick);
    onClick(btnChange, &TForm2::btnChangeClick);
    connect(Delete1, &QAction::triggered, this, [this] { guarded([this] { Delete1Click(); }); });
    // The button argument is ignored, so a press of any mouse button can pick a colour.
    connect(imgPrw, &image::ImageControl::mousePressed, this,
            [this](Qt::MouseButton, QPoint at) { guarded([this, at] { imgPrwMouseDown(at); }); });
    connect(imgPrw, &image::ImageControl::mouseMoved, this,
            [this](QPoint at) { guarded([this, at] { imgPrwMouseMove(at); }); });
    connect(statusbar, &widgets::StatusBar::panelClicked, this,
            [this](int index) { guarded([this, index] { statusbarPanelClick(index); }); });
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this,
            [this] { guarded([this] { FormEscape(); }); });
    connect(mmZTM, &widgets::TextView::copyRefused, this,
            [this] { guarded([this] { mmZTMCopyRefused(); }); });
    // An ending session runs the same save as closing the window does.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this] { guarded([this] { FormCloseQuery(); }); });
}

// Nothing is rolled back after a throw, so the order of steps inside a handler decides what state
// remains. closeEvent is the one caller that uses the result.
template <typename Handler> bool TForm2::guarded(Handler&& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& failure) {
        reportFailure(failure.what());
    }
    return false;
}

void TForm2::reportFailure(const std::string& message) {
    m_dialogs.message(this, "Tilvrane", MessageText(util::ErrorReportText(message)),
                      widgets::MessageIcon::Critical, widgets::MessageButtons::Ok);
}

// The press is only observed: the base class returns false, so the list still receives it and
// selects the row under the pointer.
bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (QListView* list : {lstID, lstColor}) {
            if (watched == list->viewport()) {
                list->setFocus(Qt::MouseFocusReason);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm2::resizeEvent(QResizeEvent*) {
    // Alignment comes first because FormResize centres the preview by the size of sbImg, which is
    // set here.
    widgets::AlignChildren(this, rect());
    guarded([this] { FormResize(); });
}

void TForm2::closeEvent(QCloseEvent* event) {
    // A save that fails keeps the window open, so the lists in memory are not lost. A user who
    // declines to replace a file causes no failure, and the window closes.
    if (guarded([this] { FormCloseQuery(); })) {
        event->accept();
    } else {
        event->ignore();
    }
}

// Besides size changes, this runs after a picture is loaded and whenever the options panel is
// shown or hidden for a pick, since centring depends on the current sizes of these controls.
void TForm2::FormResize() {
    int fixedPanels = 0;
    for (int i = 1; i < statusbar->panelCount(); ++i) {
        fixedPanels += statusbar->panelWidth(i);
    }
    // With a status bar 640 wide and four panels of 80, panel 0 gets 320.
    statusbar->setPanelWidth(0, statusbar->width() - fixedPanels);

    // CenterFloating: the preview only when it fits both ways; the options panel always, by the
    // window's outer size.
    if (imgPrw->width() < sbImg->width() && imgPrw->height() < sbImg->height()) {
        // A preview 400 wide in a box 600 wide is placed at 100. When either dimension is as large
        // as the box or larger, the preview keeps the position it had.
        imgPrw->setLeft((sbImg->width() - imgPrw->width()) / 2);
        imgPrw->setTop((sbImg->height() - imgPrw->height()) / 2);
    }
    const QRect outer = frameGeometry();
    pnOpt->move((outer.width() - pnOpt->width()) / 2, pnOpt->y());
    pnOpt->move(pnOpt->x(), (outer.height() - pnOpt->height()) / 2);

    widgets::ArrangeControls(pnBot, {btnLoad, btnMount, btnOpt, btnEdit, btnSave, btnClose}, 1);
    widgets::ArrangeControls(pnBotColor, {btnChange}, 1);
}

void TForm2::btnLoadClick() {
    widgets::OpenFileRequest request{
        QString::fromLocal8Bit(m_appDir.c_str()), "Bitmaps (*.bmp)", m_lastPicture,
        [](QWidget* parent) { return new image::PicturePreviewPane(parent); }};
    const std::optional<QString> file = m_dialogs.openFileName(this, request);
    if (!file) {
        return;
    }
    // The name is kept before loading, so the next dialog is offered this file even if it turns
    // out to be unreadable.
    m_lastPicture = *file;
    // If loading throws, the assignment does not happen: the earlier picture, both image controls
    // and the size texts stay as they were and still match.
    m_picture = image::LoadBmpFile(file->toLocal8Bit().toStdString());
    imgArq->setPicture(m_picture);
    imgPrw->setPicture(m_picture);
    statusbar->setPanelText(2, QStringLiteral("W: %1").arg(imgArq->width()));
    statusbar->setPanelText(1, QStringLiteral("H: %1").arg(imgArq->height()));
    // The preview may have a new size, so it has to be centred again.
    FormResize();
}

void TForm2::imgPrwMouseDown(QPoint position) {
    if (!m_pickingColor) {
        return;
    }
    // The pixel is read before the pick is ended. If the read throws, the pick is still pending
    // and the user can press again.
    const image::ColorValue color = imgPrw->picture().pixel(position.x(), position.y());
    m_pickingColor = false;
    // The list holds text, so the colour is added as a decimal number. The main controls stay
    // disabled, because the options panel opens again.
    m_colorList->append(std::to_string(color));
    pnOpt->show();
    FormResize();
}

void TForm2::imgPrwMouseMove(QPoint position) {
    m_readout->showAt(imgPrw->picture(), position);
}

void TForm2::FormCreate() {
    // The folders come first, as both reads and every later SaveLists depend on them.
    m_listFolders = lists::ListFoldersOf(m_appDir);
    // The two files are read side by side: a list of millions of lines takes a good part of a
    // second, most of it filling fresh memory.
    std::future<lists::LineList> colors =
        std::async(std::launch::async, [path = lists::ColorListPath(m_listFolders.read)] {
            return lists::LoadLineList(path, lists::Column::Color);
        });
    // If this read throws, the future's destructor waits for the colour task and its result is
    // dropped. Both lists then stay at Ask, so neither file is replaced without a question.
    m_itemList->setLines(
        lists::LoadLineList(lists::ItemListPath(m_listFolders.read), lists::Column::Item));
    m_itemSave = ListSave::Replace;
    // An exception from the colour task is rethrown by get() on this thread, where the guard
    // around FormCreate can report it. The item list is then already in place and marked Replace,
    // while the colour list stays at Ask.
    m_colorList->setLines(colors.get());
    m_colorSave = ListSave::Replace;
}

void TForm2::FormCloseQuery() {
    SaveLists();
}

void TForm2::SaveLists() {
    // The files are written to this folder, while the checks below look at the files that
    // FormCreate tried to read. The items go first, so a failure there also leaves the colour file
    // unwritten.
    const std::string dir = lists::SaveFolder(m_listFolders);
    if (mayReplace(m_itemSave, lists::ItemListPath(m_listFolders.read))) {
        lists::WriteLineList(lists::ItemListPath(dir), m_itemList->lines());
    }
    if (mayReplace(m_colorSave, lists::ColorListPath(m_listFolders.read))) {
        lists::WriteLineList(lists::ColorListPath(dir), m_colorList->lines());
    }
}

// The decision is stored through the reference, so each list is asked about at most once in a run.
// Keep is final as well: later saves skip that list without asking.
bool TForm2::mayReplace(ListSave& save, const std::string& readPath) {
    // A file that is not there holds nothing to lose.
    if (save == ListSave::Ask && !util::FileExists(readPath)) {
        save = ListSave::Replace;
    }
    if (save == ListSave::Ask) {
        const std::string question = "The list file \"" + readPath +
                                     "\" was not read at start. Replace it with the list as it "
                                     "stands now?";
        // Any answer other than Yes, including a dismissed box, counts as Keep.
        save = widgets::ShowBox(m_dialogs, QString::fromLocal8Bit(question.c_str()), 1) ==
                       widgets::ResultYes
                   ? ListSave::Replace
                   : ListSave::Keep;
    }
    return save == ListSave::Replace;
}

void TForm2::Delete1Click() {
    QListView* list = lstID->hasFocus() ? lstID : lstColor;
    const QModelIndex current = list->currentIndex();
    // A view can have a current row that is not selected. Without the second test "Delete" could
    // remove a row that the user does not see as chosen.
    if (current.isValid() && list->selectionModel()->isSelected(current)) {
        // The cast holds because createOptionsPanel gives both views a ListModel.
        static_cast<lists::ListModel*>(list->model())->removeLine(current.row());
    }
}

void TForm2::btnChangeClick() {
    // Saving comes before the length check, so lists of unequal length are stored too and
    // unfinished work is kept. When the check or the save fails, the options panel stays open and
    // the main controls stay disabled.
    SaveLists();
    if (m_itemList->lines().size() != m_colorList->lines().size()) {
        m_dialogs.message(this, "Ooooops!!!!",
                          "Itens of the first necessary list to be equal of second",
                          widgets::MessageIcon::Warning, widgets::MessageButtons::Ok);
        return;
    }
    statusbar->setPanelText(0, "Good luck, and click in Start!");
    setMainControlsEnabled(true);
    pnOpt->hide();
}

void TForm2::btnMountClick() {
    if (m_picture.isEmpty()) {
        widgets::ShowBox(m_dialogs, "There is no picture to convert. Load a picture first.", 0);
        return;
    }
    BusyState busy;
    SetBusy(true, busy);
    // The guard is declared after busy, so it runs while busy still exists, and it undoes the busy
    // state on a normal return as well as on a throw.
    const auto leaveBusy = qScopeGuard([this, &busy] { SetBusy(false, busy); });
    m_document.setText("Wait...");
    // update() would only queue the painting, and the work below occupies this thread. repaint()
    // puts "Wait..." on the screen first.
    repaint();
    std::chrono::nanoseconds elapsed{};
    {
        // Until the tiles are in, the view keeps showing "Wait...": only the preview repaints.
        mmZTM->setUpdatesEnabled(false);
        // This guard ends with the inner block, so the view shows the tiles before the message box
        // opens. It also turns updates on again if the scan throws.
        const auto showDocument = qScopeGuard([this] { mmZTM->setUpdatesEnabled(true); });
        m_document.setText("");
        m_document.appendLine(mapgen::MapHeader);
        // The table is rebuilt for every run, so changes to the lists since the last one take
        // effect. It must be ready before ScanImage uses it.
        BuildColorItemTable();
        elapsed = ScanImage(m_colorItemTable, m_picture, *imgPrw, m_document);
    }
    widgets::ShowBox(m_dialogs,
                     QString::fromUtf8(
                         mapgen::ElapsedTimeMessage(elapsed, mapgen::UserLongTimeFormat()).c_str()),
                     0);
    // ShowBox is modal, so the footer is added once the user has closed the box.
    m_document.appendLine(mapgen::MapFooter);
}

void TForm2::BuildColorItemTable() {
    // Only lines that can pair up are handed over: more item lines than the table holds are
    // refused before anything is converted.
    const lists::LineList& items = m_itemList->lines();
    mapgen::CheckItemCount(items.size());
    // With 3 item lines and 5 colour lines, both arguments are limited to 3 lines, and the surplus
    // colours take no part.
    mapgen::BuildColorItemTable(m_colorItemTable, items.firstLines(items.size()),
                                m_colorList->lines().firstLines(items.size()));
}

void TForm2::btnOptClick() {
    pnOpt->show();
    // Only btnChangeClick enables these controls again, so a run cannot start from the button
    // while the lists are being edited.
    setMainControlsEnabled(false);
}

void TForm2::btnSaveClick() {
    const std::optional<QString> file = m_dialogs.saveFileName(this, m_lastSavedDocument);
    if (!file) {
        return;
    }
    // The name is kept before writing, so the next dialog is offered it even if this save fails.
    m_lastSavedDocument = *file;
    util::SaveLines(m_document, file->toLocal8Bit().toStdString());
}

void TForm2::btnCloseClick() {
    // close() leads to closeEvent, so the button saves the lists in the same way as the window's
    // own close button.
    close();
}

void TForm2::btnSelClick() {
    // The status text announces the pick even when an earlier step fails.
    const auto announce = qScopeGuard([this] { statusbar->setPanelText(0, "Select Color"); });
    setMainControlsEnabled(false);
    pnOpt->hide();
    FormResize();
    // Set last, so that a failure in the steps above leaves no pick pending.
    m_pickingColor = true;
}

void TForm2::statusbarPanelClick(int index) {
    // Panel 0 is the one that shows "Select Color".
    if (index == 0) {
        EndPickWithoutColor();
    }
}

void TForm2::FormEscape() {
    EndPickWithoutColor();
}

// A pick is ended by Escape or a click on "Select Color" as if the picture had been pressed, but
// without adding a colour.
void TForm2::EndPickWithoutColor() {
    // Escape and clicks on the status bar can come at any time. Without this test they would open
    // the options panel outside a pick.
    if (!m_pickingColor) {
        return;
    }
    m_pickingColor = false;
    pnOpt->show();
    FormResize();
}

void TForm2::btnAddItemClick() {
    m_itemList->append(util::DigitsOnly(txtID->text().toLatin1().toStdString()));
}

void TForm2::mmZTMCopyRefused() {
    // The shift by 20 turns bytes into units of 1048576: a limit of 67108864 would read as 64 MB.
    widgets::ShowBox(m_dialogs,
                     QStringLiteral("The selection is too large to copy (more than %1 MB). Use "
                                    "\"Save File\" to keep the document.")
                         .arg(widgets::TextView::MaxCopyBytes >> 20),
                     0);
}

// Disabling pnBot disables the buttons inside it. The preview, the status bar and the options
// panel lie outside it, so a colour can still be picked or the pick ended.
void TForm2::setMainControlsEnabled(bool enabled) {
    pnBot->setEnabled(enabled);
    mmZTM->setEnabled(enabled);
}

// Qt keeps override cursors on a stack, so each entering call needs exactly one leaving call. Both
// must get the same BusyState, because it carries the priority to restore.
void TForm2::SetBusy(bool enter, BusyState& saved) {
    if (enter) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        saved.priority.lower();
    } else {
        QGuiApplication::restoreOverrideCursor();
        saved.priority.restore();
    }
}

} // namespace app
