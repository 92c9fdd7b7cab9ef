/*
 * Drives the form from a loaded picture through Start to a saved file, and checks what the user
 * sees on the way. The tests press the form's buttons, read the document from the text view or the
 * file, and read messages from scripted dialogs, which keep adding up until cleared. Callbacks
 * that run while a message is shown look at the state in the middle of a run, and event filters
 * record the order and rows of the paints. Failures are checked for what they leave behind as well
 * as for their text.
 */
#include "tests/gui/form_fixture.h"
#include "tests/gui/list_control.h"

#include "image/ui/image_control.h"
#include "mapgen/map_document.h"
#include "tests/support/default_table.h"
#include "tests/support/document_text.h"
#include "tests/support/file_size_limit.h"
#include "widgets/status_bar.h"
#include "widgets/text_view.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QTest>
#include <algorithm>
#include <filesystem>

namespace {

using testsupport::Declaration;
using testsupport::FormTest;
using testsupport::MapTag;
using testsupport::ReadAll;

// Records the rows of every paint of a widget.
class PaintRecorder : public QObject {
public:
    // Kept in the order the paints arrive, as the expected lists depend on it.
    std::vector<std::pair<int, int>> bands; // first row, end row
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QRect area = static_cast<QPaintEvent*>(event)->rect();
            bands.emplace_back(area.top(), area.bottom() + 1);
        }
        // False passes the event on, so the widget still paints itself.
        return false;
    }
};

class StartAndSaveTest : public FormTest {
protected:
    widgets::TextView* view() { return find<widgets::TextView>("mmZTM"); }
    image::ImageControl* preview() { return find<image::ImageControl>("imgPrw"); }

    std::vector<std::string> viewLines() {
        std::vector<std::string> lines;
        // Reads the source behind the view rather than its painted text, so lines scrolled out of
        // sight are included.
        for (std::size_t i = 0; i < view()->source().lineCount(); ++i) {
            lines.emplace_back(view()->source().line(i));
        }
        return lines;
    }

    // A picture of `width` x `height` whose left column has the colour of item 4608 and whose
    // other pixels match nothing in the default lists.
    static image::Bitmap LeftColumnPicture(int width, int height) {
        image::Bitmap picture(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Each row gives exactly one tile, so a picture of height h completes to h + 3
                // lines: declaration, map tag, h tiles and footer.
                picture.setPixel(x, y, x == 0 ? 13369395 : 1);
            }
        }
        return picture;
    }
};

TEST_F(StartAndSaveTest, ACompletedRunShowsTheDocumentAndItsTime) {
    load(LeftColumnPicture(2, 1));
    // Both flags start at the value that fails the test, so a run that shows no message can't
    // pass.
    bool footerShownBeforeMessage = true;
    bool busyDuringMessage = false;
    m_dialogs.setWhileMessageShown([&](const auto&) {
        footerShownBeforeMessage = viewLines().back() == "</map>";
        busyDuringMessage = QGuiApplication::overrideCursor() != nullptr;
    });
    click("btnMount");
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    const auto& time = m_dialogs.messages().front();
    EXPECT_EQ(time.caption, "Belmarra ");
    EXPECT_EQ(time.icon, widgets::MessageIcon::Information);
    EXPECT_TRUE(time.text.startsWith("Time:")) << time.text.toStdString();
    EXPECT_TRUE(time.text.endsWith(" !"));
    EXPECT_FALSE(footerShownBeforeMessage) << "the footer follows the time message";
    EXPECT_TRUE(busyDuringMessage);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "busy state left";

    EXPECT_EQ(viewLines(), (std::vector<std::string>{
                               Declaration, MapTag,
                               "<tile x=\"20\" y=\"20\" z=\"7\" ground=\"4608\"/>", "</map>"}));
    // The file joins the lines with CR LF and has no line break after the footer. The tile at
    // picture pixel (0, 0) has the map position 20, 20.
    EXPECT_EQ(save(m_dir.file("map.xml")),
              Declaration + "\r\n" + MapTag + "\r\n" +
                  "<tile x=\"20\" y=\"20\" z=\"7\" ground=\"4608\"/>\r\n</map>");
}

TEST_F(StartAndSaveTest, ARunWithoutMatchesGivesTheThreeLineDocumentAndReplacesTheLast) {
    load(LeftColumnPicture(2, 2));
    click("btnMount");
    // Two header lines, two tiles and the footer.
    EXPECT_EQ(viewLines().size(), 5u);
    load(LeftColumnPicture(1, 1));
    // Changing the first colour entry takes away the only match, so the second run keeps just the
    // header and footer, with nothing of the first run's tiles.
    testsupport::ListControl(find<QListView>("lstColor")).setText(0, "5");
    click("btnMount");
    EXPECT_EQ(viewLines(), (std::vector<std::string>{Declaration, MapTag, "</map>"}));
}

TEST_F(StartAndSaveTest, SavedDocumentEqualsTheCoreDocument) {
    image::Bitmap picture(5, 4);
    for (int i = 0; i < 20; ++i) {
        // The three colours repeat along a row length of 5, so each row starts at another point of
        // the pattern.
        picture.setPixel(i % 5, i / 5, i % 3 == 0 ? 26112 : (i % 3 == 1 ? 65280 : 7));
    }
    load(picture);
    click("btnMount");
    // The expected text comes straight from the document builder with the default table, so the
    // form may add or change nothing on the way to the file.
    EXPECT_EQ(save(m_dir.file("map.xml")),
              mapgen::CompletedMapDocument(picture, testsupport::DefaultTable()).text());
}

TEST_F(StartAndSaveTest, AFailedBuildLeavesTheHeaderAloneAndTheBusyStateLeft) {
    load(LeftColumnPicture(2, 1));
    // The extra ID has no partner in the other list. It sits at index 11, the number named by the
    // message and the row removed again further down.
    testsupport::ListControl(find<QListView>("lstID")).add("99");
    click("btnMount");
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages().front().caption, "Tilvrane");
    EXPECT_EQ(m_dialogs.messages().front().text, "List index out of bounds (11)");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // After the failure the header is one entry with a plain newline inside, and it is saved that
    // way, unlike the CR LF lines of a completed run.
    EXPECT_EQ(viewLines(), (std::vector<std::string>{Declaration + "\n" + MapTag}));
    EXPECT_EQ(preview()->picture().pixel(0, 0), 13369395) << "the preview is untouched";
    EXPECT_EQ(save(m_dir.file("failed.xml")), Declaration + "\n" + MapTag);

    m_dialogs.clear();
    testsupport::ListControl(find<QListView>("lstID")).remove(11);
    click("btnMount");
    EXPECT_EQ(viewLines().back(), "</map>") << "Start works again";
}

TEST_F(StartAndSaveTest, ListTextInAnErrorReadsAsTheListShowsIt) {
    load(LeftColumnPicture(1, 1));
    // The byte E9 is e with an acute accent in Latin-1; the message must show that character, not
    // a raw or wrongly decoded byte.
    testsupport::ListControl(find<QListView>("lstID")).setText(0, QString::fromLatin1("caf\xE9"));
    click("btnMount");
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages().front().text,
              QString::fromUtf8("'caf\u00e9' is not a valid integer value."));
}

TEST_F(StartAndSaveTest, StartWithoutAPictureIsRefusedAndTouchesNothing) {
    click("btnMount");
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages().front().text,
              "There is no picture to convert. Load a picture first.");
    // Not even the header or "Wait..." may appear when the start is refused.
    EXPECT_TRUE(viewLines().empty());
    testsupport::WriteAll(m_dir.file("empty.bmp"), "");
    load(m_dir.file("empty.bmp"));
    click("btnMount");
    // The load of the empty file and the second start add just one message between them.
    EXPECT_EQ(m_dialogs.messages().size(), 2u);
    EXPECT_TRUE(viewLines().empty());
}

TEST_F(StartAndSaveTest, ThePreviewIsBlackenedAndRepaintedEveryFifthRowThenRestored) {
    const image::Bitmap picture = LeftColumnPicture(3, 12);
    load(picture);
    PaintRecorder recorder;
    bool blackWhileShown = false;
    m_dialogs.setWhileMessageShown([&](const auto&) {
        // Takes the filter off first, so paints after the run don't reach the list. The flag then
        // records whether the last row has the picture's colour again.
        preview()->removeEventFilter(&recorder);
        blackWhileShown = preview()->picture().pixel(0, 11) == picture.pixel(0, 11);
    });
    preview()->installEventFilter(&recorder);
    click("btnMount");
    // A paint follows rows 0, 5 and 10 and covers the rows since the one before. Row 11 comes
    // after the last of them, so it has no band of its own.
    EXPECT_EQ(recorder.bands, (std::vector<std::pair<int, int>>{{0, 1}, {1, 6}, {6, 11}}));
    EXPECT_TRUE(blackWhileShown) << "restored before the time message";
    EXPECT_TRUE(preview()->picture() == picture);
}

// Logs, in order, what the view shows at each of its paints and the rows of each preview paint.
class PaintOrder : public QObject {
public:
    PaintOrder(widgets::TextView* view, QWidget* preview) : m_view(view), m_preview(preview) {
        // The text view draws on its viewport, while the preview draws on itself, so the filters
        // sit on different kinds of object.
        view->viewport()->installEventFilter(this);
        preview->installEventFilter(this);
    }
    void stop() {
        m_view->viewport()->removeEventFilter(this);
        m_preview->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (watched == m_preview) {
                const QRect area = static_cast<QPaintEvent*>(event)->rect();
                log.push_back("preview " + std::to_string(area.top()) + "-" +
                              std::to_string(area.bottom() + 1));
            } else {
                // Logs the first line the source holds at the moment of the paint, which is enough
                // to tell "Wait..." from the finished document.
                const auto& lines = m_view->source();
                log.push_back("view " + (lines.lineCount() == 0 ? std::string("(empty)")
                                                                : std::string(lines.line(0))));
            }
        }
        return false;
    }
    std::vector<std::string> log;

private:
    widgets::TextView* m_view;
    QWidget* m_preview;
};

TEST_F(StartAndSaveTest, WaitIsShownUntilTheTilesAreInAndOnlyThePreviewRepaintsMeanwhile) {
    load(LeftColumnPicture(3, 7));
    PaintOrder order(view(), preview());
    // Stops the log before the time message, as the view repaints with the document later on.
    m_dialogs.setWhileMessageShown([&](const auto&) { order.stop(); });
    click("btnMount");
    // The window's repaint shows "Wait..."; after it only the preview's rows are painted.
    ASSERT_GE(order.log.size(), 3u);
    // The earliest paint must already show the notice, so its text has to be set before the window
    // is repainted.
    EXPECT_EQ(order.log.front(), "view Wait...");
    EXPECT_EQ(std::count_if(order.log.begin(), order.log.end(),
                            [](const std::string& entry) { return entry.starts_with("view"); }),
              1);
    // Seven rows give paints after rows 0 and 5. Whatever the window's own repaint logged comes
    // earlier, so only the last two entries are compared; the size check above makes that range
    // valid.
    EXPECT_EQ(std::vector<std::string>(order.log.end() - 2, order.log.end()),
              (std::vector<std::string>{"preview 0-1", "preview 1-6"}));
}

TEST_F(StartAndSaveTest, CopyingMoreThanTheClipboardTakesPointsToSaveFile) {
    // 1300 x 1300 matched pixels: about 75 MB of document.
    image::Bitmap picture(1300, 1300);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, 13369395);
        }
    }
    load(picture);
    click("btnMount");
    // Clears the time message, leaving the one from the copy to be counted.
    m_dialogs.clear();
    view()->setFocus();
    // Selects the whole document and copies it by keyboard, which needs the view to have the
    // focus.
    QTest::keyClick(view(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages().front().caption, "Belmarra ");
    EXPECT_EQ(m_dialogs.messages().front().text,
              "The selection is too large to copy (more than 64 MB). Use \"Save File\" to keep "
              "the document.");
}

TEST_F(StartAndSaveTest, SaveBeforeAnyStartWritesZeroBytesAndCancelWritesNothing) {
    EXPECT_EQ(save(m_dir.file("empty.xml")), "");
    // No file name stands for a cancelled file dialog.
    m_dialogs.setNextFileName(std::nullopt);
    click("btnSave");
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("never.xml")));
    ASSERT_EQ(m_dialogs.saveRequests().size(), 2u);
    // Each request records the name the dialog was offered: nothing at first, then the path of the
    // last save.
    EXPECT_TRUE(m_dialogs.saveRequests()[0].isEmpty());
    EXPECT_EQ(m_dialogs.saveRequests()[1].toStdString(), m_dir.file("empty.xml"));
    m_dialogs.setNextFileName(std::nullopt);
    click("btnSave");
    EXPECT_EQ(m_dialogs.saveRequests()[2].toStdString(), m_dir.file("empty.xml"))
        << "a cancelled save keeps the offered name";
}

TEST_F(StartAndSaveTest, TheNameIsUsedAsTypedAndAnOldFileIsReplaced) {
    testsupport::WriteAll(m_dir.file("map"), "old content");
    load(LeftColumnPicture(1, 1));
    click("btnMount");
    const std::string saved = save(m_dir.file("map"));
    EXPECT_TRUE(saved.ends_with("</map>"));
    // No extension is added to a name typed without one.
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("map.xml")));
}

TEST_F(StartAndSaveTest, FailedSavesAreReportedAndKeepTheOldFile) {
    load(LeftColumnPicture(1, 1));
    click("btnMount");
    m_dialogs.clear();
    const std::string missing = m_dir.file("no/such/folder/map.xml");
    saveTo(missing);
    // A Linux device that opens normally and fails each write for lack of space, so the failure
    // comes while writing, not on opening.
    saveTo("/dev/full");
    const std::string kept = m_dir.file("kept.xml");
    testsupport::WriteAll(kept, "the old map");
    {
        // Ten bytes are fewer than the document needs, so the write breaks off partway. The block
        // ends the limit's lifetime before the results are checked.
        testsupport::FileSizeLimit limit(10);
        saveTo(kept);
    }
    // One message for each failed save, in the order they were made.
    ASSERT_EQ(m_dialogs.messages().size(), 3u);
    EXPECT_EQ(m_dialogs.messages()[0].text.toStdString(),
              "Cannot create file \"" + missing + "\". No such file or directory.");
    EXPECT_EQ(m_dialogs.messages()[1].text, "Stream write error.");
    EXPECT_EQ(m_dialogs.messages()[2].text, "Stream write error.");
    EXPECT_EQ(ReadAll(kept), "the old map");
    EXPECT_EQ(viewLines().back(), "</map>") << "the document is unchanged";
}

} // namespace
