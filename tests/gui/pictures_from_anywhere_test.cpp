/*
 * Brings pictures into the window by the load button, by a drop and by openPicture, and checks the
 * preview, the status bar and the recorded dialogs after each. Failures must be reported in a
 * message while the picture already loaded stays. The later tests follow the folder in which the
 * file dialogs start, first across a second form created in the same test, then by calling
 * DialogStartFolder directly.
 */
#include "tests/gui/form_fixture.h"
#include "tests/support/png_writer.h"

#include "app/dialog_folder.h"
#include "image/ui/image_control.h"
#include "widgets/status_bar.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>
#include <filesystem>

namespace {

using testsupport::FormTest;

class PicturesFromAnywhereTest : public FormTest {
protected:
    image::ImageControl* preview() { return find<image::ImageControl>("imgPrw"); }
    widgets::StatusBar* bar() { return find<widgets::StatusBar>("statusbar"); }

    // A 3 x 2 RGB PNG: red, green, blue over white, grey, black.
    std::string writePng(const std::string& name) {
        testsupport::PngImage png;
        png.width = 3;
        png.height = 2;
        png.samples = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 128, 128, 128, 0, 0, 0};
        const std::string path = m_dir.file(name);
        testsupport::WriteAll(path, png.bytes());
        return path;
    }

    // A drag of `files` dropped on the window; returns whether the window took it.
    bool drop(const QList<QUrl>& files) {
        // Both events only point to this data, so it has to outlive them; sendEvent returns after
        // the window has handled the event.
        QMimeData data;
        data.setUrls(files);
        const QPoint at(100, 100);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_form.get(), &enter);
        // As in a real drag, a window that refuses the enter event is never sent the drop.
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_form.get(), &dropped);
        return dropped.isAccepted();
    }
};

TEST_F(PicturesFromAnywhereTest, LoadImageTakesAPngThroughTheConvertersDecoder) {
    load(writePng("painted.png"));
    EXPECT_TRUE(m_dialogs.messages().empty());
    EXPECT_EQ(preview()->size(), QSize(3, 2));
    // Red is the low byte, so the red pixel reads 255 and the blue one 255 * 65536 = 16711680.
    // Pixel (1, 1) is the fifth triple of the samples, the grey one.
    EXPECT_EQ(preview()->picture().pixel(0, 0), 255);
    EXPECT_EQ(preview()->picture().pixel(2, 0), 16711680);
    EXPECT_EQ(preview()->picture().pixel(1, 1), 0x808080);
    EXPECT_EQ(bar()->panelText(2), "W: 3");
    EXPECT_EQ(m_dialogs.openRequests().front().filter,
              "Pictures (*.bmp *.png);;Bitmaps (*.bmp);;PNG pictures (*.png)");
}

TEST_F(PicturesFromAnywhereTest, ABrokenPngIsReportedInTheDecodersWordsAndChangesNothing) {
    // This good picture stays loaded through all the cases; its red pixel (0, 0) shows after each
    // failure that nothing replaced it.
    load(writePng("painted.png"));
    const std::string png = testsupport::ReadAll(m_dir.file("painted.png"));
    std::string damaged = png;
    // The signature, chunk length and chunk type take 16 bytes and the width four more, so byte 20
    // is the high byte of the height. The flip turns 2 into 2 + 16777216, and the checksum no
    // longer matches.
    damaged[20] = static_cast<char>(damaged[20] ^ 1); // a byte of the header, under its CRC
    // The closing IEND chunk takes 12 bytes, so cutting 20 also removes the last 8 bytes of the
    // chunk before it.
    const struct {
        std::string file;
        std::string bytes;
        QString message;
    } cases[] = {
        {"cut.png", png.substr(0, png.size() - 20), "Stream read error."},
        {"damaged.png", damaged,
         "PNG image is not valid: the CRC of the IHDR chunk does not match its bytes."},
    };
    for (const auto& broken : cases) {
        testsupport::WriteAll(m_dir.file(broken.file), broken.bytes);
        m_dialogs.clear();
        load(m_dir.file(broken.file));
        ASSERT_EQ(m_dialogs.messages().size(), 1u) << broken.file;
        EXPECT_EQ(m_dialogs.messages().front().caption, "Tilvrane");
        EXPECT_EQ(m_dialogs.messages().front().text, broken.message) << broken.file;
        EXPECT_EQ(preview()->picture().pixel(0, 0), 255) << broken.file;
    }
}

TEST_F(PicturesFromAnywhereTest, APictureDroppedOnTheWindowLoadsAsLoadImageWould) {
    const std::string bmp = writePicture("dropped.bmp", image::Bitmap(7, 5, 65280));
    EXPECT_TRUE(drop({QUrl::fromLocalFile(QString::fromStdString(bmp))}));
    EXPECT_EQ(preview()->size(), QSize(7, 5));
    EXPECT_EQ(bar()->panelText(1), "H: 5");
    // The preview is centred in an area of 762 x 538 with halves dropped: 755 / 2 gives 377 and
    // 533 / 2 gives 266.
    EXPECT_EQ(preview()->pos(), QPoint((762 - 7) / 2, (538 - 5) / 2));

    // Neither several files at once nor a web address is taken, so these files need not exist.
    EXPECT_FALSE(drop({QUrl::fromLocalFile("/a.bmp"), QUrl::fromLocalFile("/b.bmp")}));
    EXPECT_FALSE(drop({QUrl("https://example.org/map.bmp")}));
    // Opening the options locks loading, and a drop follows the same rule even for a valid
    // picture.
    click("btnOpt");
    EXPECT_FALSE(drop({QUrl::fromLocalFile(QString::fromStdString(writePng("x.png")))}))
        << "not while Load image is locked";
    EXPECT_EQ(preview()->size(), QSize(7, 5));
}

TEST_F(PicturesFromAnywhereTest, APictureNamedAtStartLoadsAndAFailureIsReported) {
    m_form->openPicture(QString::fromStdString(writePng("start.png")));
    EXPECT_EQ(preview()->size(), QSize(3, 2));
    m_form->openPicture(QString::fromStdString(m_dir.file("missing.bmp")));
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages().front().text.toStdString(),
              "Cannot open file \"" + m_dir.file("missing.bmp") + "\". No such file or directory.");
    // The size is still that of start.png, so the failed call left the picture alone.
    EXPECT_EQ(preview()->size(), QSize(3, 2));
}

TEST_F(PicturesFromAnywhereTest, TheDialogsStartInTheFolderLastUsedAlsoInTheNextRun) {
    // Loading and saving use different folders, so the checks below can tell that each dialog
    // remembers its own.
    std::filesystem::create_directory(m_dir.file("maps"));
    std::filesystem::create_directory(m_dir.file("documents"));
    m_dialogs.setNextFileName(QString::fromStdString(writePng("maps/a.png")));
    click("btnLoad");
    m_dialogs.setNextFileName(QString::fromStdString(m_dir.file("documents/a.xml")));
    click("btnSave");
    EXPECT_EQ(m_dialogs.openRequests().front().directory.toStdString(), m_dir.dir())
        << "the first time, the program's folder, which takes files";
    EXPECT_EQ(m_dialogs.saveDirectories().front().toStdString(), m_dir.dir());

    // The new form stands for a new start of the program, so the folders must have been kept
    // outside the old form.
    createForm(); // the next run
    // Without this, front() would still return the requests of the first run.
    m_dialogs.clear();
    click("btnLoad");
    click("btnSave");
    EXPECT_EQ(m_dialogs.openRequests().front().directory.toStdString(), m_dir.file("maps"));
    EXPECT_EQ(m_dialogs.saveDirectories().front().toStdString(), m_dir.file("documents"));
    EXPECT_TRUE(m_dialogs.openRequests().front().initialFile.isEmpty());
}

TEST(DialogStartFolder, AnInstalledCopyStartsInTheUsersPicturesOrHome) {
    const std::string unwritable = "/nonexistent-tilvrane-program/";
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Qt may name a pictures folder that does not exist, so the expected value falls back to the
    // home folder in that case.
    const QString expected = QDir(pictures).exists() ? pictures : QDir::homePath();
    EXPECT_EQ(app::DialogStartFolder(QString(), unwritable), expected);
    EXPECT_EQ(app::DialogStartFolder("/nonexistent-remembered", unwritable), expected)
        << "a remembered folder that is gone";
    // A remembered folder that exists is used whatever the state of the program's own folder.
    EXPECT_EQ(app::DialogStartFolder("/tmp", unwritable), "/tmp");
}

} // namespace
