#pragma once

#include "app/main_window.h"
#include "image/bitmap.h"
#include "image/ui/image_control.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

// A main window over a fresh program folder, shown at its opening size and answered by a script.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings().clear(); // each test starts as a first run
        createForm();
    }
    void TearDown() override {
        if (m_form) {
            m_form->hide();
        }
    }

    // Creates the window anew, reading the list files as they are now.
    void createForm() {
        m_form.reset();
        m_form = std::make_unique<app::MainWindow>(m_dialogs, m_dir.dir());
        m_form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    }

    // Writes `picture` as a 24-bit BMP into the program folder; returns its path.
    std::string writePicture(const std::string& name, const image::Bitmap& picture) const {
        const std::string path = m_dir.file(name);
        WriteAll(path, AsString(EncodeBmp(picture, BmpKind{})));
        return path;
    }

    // "Load image" with the dialog answering `path`.
    void load(const std::string& path) {
        m_dialogs.setNextFileName(QString::fromStdString(path));
        click("btnLoad");
    }

    void load(const image::Bitmap& picture) { load(writePicture("picture.bmp", picture)); }

    // "Save File" with the dialog answering `path`.
    void saveTo(const std::string& path) {
        m_dialogs.setNextFileName(QString::fromStdString(path));
        click("btnSave");
    }

    // "Save File" to a regular file; returns the bytes written.
    std::string save(const std::string& path) {
        saveTo(path);
        return ReadAll(path);
    }

    void click(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }

    // What the picture control draws, as a picture.
    image::Bitmap previewDrawn() const {
        const QImage shown = find<image::ImageControl>("imgPrw")->grab().toImage();
        image::Bitmap picture(shown.width(), shown.height());
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                picture.setPixel(x, y, image::MakeColorValue(c.red(), c.green(), c.blue()));
            }
        }
        return picture;
    }

    template <typename T> T* find(const char* name) const {
        T* control = m_form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    TempDir m_dir;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<app::MainWindow> m_form;
};

} // namespace testsupport
