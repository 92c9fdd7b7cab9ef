#include "tests/gui/form_fixture.h"

#include "widgets/text_view.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using testsupport::FormTest;
using testsupport::ReadAll;
using testsupport::WriteAll;

// While Save File writes, the window is kept painted and takes no clicks; the tests look at it
// from timers, which run during the save as they would for a user watching it.
class SaveProgressTest : public FormTest {
protected:
    // A started run whose document has its header, tiles in several portions and its footer:
    // rows of 70000 matched pixels each make a portion of their own.
    void startWideRun() {
        // The colour is one the default lists match, so all 210000 pixels become tiles.
        load(image::Bitmap(70000, 3, 13369395));
        click("btnMount");
        // Drops the time message of the run, so that a later check for no messages speaks of the
        // save alone.
        m_dialogs.clear();
    }

    // Gives null while no save is showing its box, so callers test the result before using it.
    QProgressDialog* progressBox() const {
        return m_form->findChild<QProgressDialog*>("dlgSaveProgress");
    }

    std::vector<std::string> folderEntries() const { return entriesOf(m_dir.path()); }

    static std::vector<std::string> entriesOf(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs `look` at every turn of the event loop until the save is over.
    void whileSaving(std::function<void()> look) {
        auto* timer = new QTimer(m_form.get());
        // A zero interval fires whenever the event loop has nothing else waiting, so the callback
        // runs only if the save itself lets events through.
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, look);
        timer->start();
        m_stopLooking = [timer] { delete timer; };
    }

    // Deletes the timer and empties the stored function, so a second call does nothing.
    void stopLooking() {
        if (m_stopLooking) {
            m_stopLooking();
            m_stopLooking = {};
        }
    }

    std::function<void()> m_stopLooking;
};

TEST_F(SaveProgressTest, ProgressRisesToTheWholeDocumentWhileTheWindowIsPaintedAndBusy) {
    startWideRun();
    std::vector<int> values;
    // Both flags start true and can only fall. The demand for at least three samples further down
    // keeps them from passing without having been looked at.
    bool busy = true;
    bool boxModal = true;
    int paintsDuringSave = 0;
    struct PaintCounter : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* event) override {
            *count += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    counter.count = &paintsDuringSave;
    auto* view = find<widgets::TextView>("mmZTM");
    // A scroll area paints through its viewport, so the filter has to sit there to see the paints.
    view->viewport()->installEventFilter(&counter);
    whileSaving([&] {
        QProgressDialog* box = progressBox();
        if (box == nullptr) {
            return;
        }
        values.push_back(box->value());
        busy = busy && QGuiApplication::overrideCursor() != nullptr;
        boxModal = boxModal && box->windowModality() == Qt::WindowModal;
        // Asks for a new paint on each turn; it is counted only if the event loop delivers it.
        view->viewport()->update();
    });
    const std::string saved = save(m_dir.file("map.xml"));
    stopLooking();
    view->viewport()->removeEventFilter(&counter);

    EXPECT_EQ(saved, view->source().text());
    ASSERT_GE(values.size(), 3u) << "the event loop turns between the portions";
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_LT(values.front(), values.back());
    // The box counts to 1000 for the whole document, not in bytes or rows.
    EXPECT_EQ(values.back(), 1000);
    EXPECT_EQ(progressBox(), nullptr) << "the box is gone after the save";
    EXPECT_TRUE(busy);
    EXPECT_TRUE(boxModal);
    EXPECT_GT(paintsDuringSave, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(m_dialogs.messages().empty());
}

TEST_F(SaveProgressTest, TheProgressBarIsNamedForAssistiveTools) {
    startWideRun();
    QString name;
    int maximum = 0;
    whileSaving([&] {
        const QProgressDialog* box = progressBox();
        if (const auto* bar = box ? box->findChild<QProgressBar*>() : nullptr) {
            name = QAccessible::queryAccessibleInterface(const_cast<QProgressBar*>(bar))
                       ->text(QAccessible::Name);
            maximum = bar->maximum();
        }
    });
    save(m_dir.file("map.xml"));
    stopLooking();
    EXPECT_EQ(name.toStdString(), "Save progress");
    EXPECT_EQ(maximum, 1000) << "the bar counts in tenths of a percent";
}

TEST_F(SaveProgressTest, CancelKeepsTheOldFileWholeAndLeavesNoTemporaryFile) {
    startWideRun();
    const std::string path = m_dir.file("map.xml");
    WriteAll(path, "the old map");
    const std::vector<std::string> before = folderEntries();
    // Presses the box's button at the first turn that finds it, while the save is still under way.
    whileSaving([&] {
        if (QProgressDialog* box = progressBox()) {
            box->findChild<QPushButton*>()->click();
        }
    });
    saveTo(path);
    stopLooking();

    EXPECT_EQ(ReadAll(path), "the old map");
    // The same names as before mean that nothing written for the cancelled save stays behind in
    // the folder.
    EXPECT_EQ(folderEntries(), before);
    EXPECT_TRUE(m_dialogs.messages().empty()) << "a cancelled save is no failure";
    EXPECT_EQ(progressBox(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The next save writes the whole document.
    EXPECT_EQ(save(path), find<widgets::TextView>("mmZTM")->source().text());
}

// SIGTERM, as the end of a session or `kill` sends it, in the middle of Save File ends the window
// as the signal would, once the save has removed its temporary file. The window runs in a process
// of its own, started afresh (a forked copy of a process with threads may hang), which saves into
// this test's folder, handed over in the environment.
TEST_F(SaveProgressTest, ATerminationSignalDuringTheSaveLeavesNoTemporaryFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr const char* SharedFolder = "TILVRANE_TEST_SAVE_FOLDER";
    ::setenv(SharedFolder, m_dir.path().c_str(), 0); // the child keeps its parent's
    const std::filesystem::path folder = std::getenv(SharedFolder);
    const std::string path = (folder / "map.xml").string();
    WriteAll(path, "the old map");
    const std::vector<std::string> before = entriesOf(folder);
    EXPECT_EXIT(
        {
            startWideRun();
            bool sent = false;
            whileSaving([&] {
                if (!sent && entriesOf(folder).size() > before.size()) {
                    sent = true;
                    std::raise(SIGTERM);
                }
            });
            saveTo(path);
            std::_Exit(sent ? 3 : 4); // not reached once the signal is sent
        },
        ::testing::KilledBySignal(SIGTERM), "");
    ::unsetenv(SharedFolder);
    EXPECT_EQ(ReadAll(path), "the old map");
    EXPECT_EQ(entriesOf(folder), before);
}

TEST_F(SaveProgressTest, TheWindowStaysOpenWhileItSaves) {
    startWideRun();
    // Starts true so that the test fails if no turn ever finds the box; close() returns false when
    // the window refuses.
    bool closed = true;
    whileSaving([&] {
        if (progressBox() != nullptr) {
            closed = m_form->close();
        }
    });
    const std::string saved = save(m_dir.file("map.xml"));
    stopLooking();
    EXPECT_FALSE(closed);
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_EQ(saved, find<widgets::TextView>("mmZTM")->source().text());
}

} // namespace
