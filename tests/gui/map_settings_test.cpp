/*
 * Tests the map placement set in the "Map settings..." dialog: origin, floor and map size. The
 * helpers open the dialog, read or type its fields and press its buttons, while startAndSave
 * converts a picture and returns the saved document. The tests check the placement in that
 * document, in a reopened dialog and in a new window that reads the stored settings.
 */
#include "tests/gui/form_fixture.h"

#include "mapgen/map_document.h"
#include "tests/support/default_table.h"
#include "tests/support/picture.h"

#include <QAction>
#include <QDialog>
#include <QSpinBox>
#include <QTest>

namespace {

using testsupport::FormTest;

// Drives "Map settings..." from the picture's menu: its fields, then OK or Cancel.
class MapSettingsTest : public FormTest {
protected:
    // The action returns while the dialog is still open, so a test can go on to type into it and
    // must close it with press.
    QDialog* openSettings() {
        find<QAction>("actMapSettings")->trigger();
        // A closed dialog is deleted later; the open one is the one shown.
        for (QDialog* dialog : m_form->findChildren<QDialog*>("dlgMapSettings")) {
            if (dialog->isVisible()) {
                return dialog;
            }
        }
        ADD_FAILURE() << "no Map settings dialog is shown";
        return nullptr;
    }
    static QSpinBox* field(QDialog* dialog, const char* name) {
        auto* box = dialog->findChild<QSpinBox*>(QString::fromLatin1(name));
        EXPECT_NE(box, nullptr) << name;
        return box;
    }
    // The order is origin x, origin y, floor, width, height, and the expected vectors in the tests
    // rely on it.
    static std::vector<int> values(QDialog* dialog) {
        std::vector<int> shown;
        for (const char* name :
             {"edtOriginX", "edtOriginY", "edtFloor", "edtMapWidth", "edtMapHeight"}) {
            shown.push_back(field(dialog, name)->value());
        }
        return shown;
    }
    // Types `value` into the field as a user would, replacing what it held.
    static void type(QDialog* dialog, const char* name, int value) {
        QSpinBox* box = field(dialog, name);
        // Selecting the old text makes the first key replace it. The keys pass through the box's
        // own input check, which setValue would bypass, and interpretText takes the typed text
        // over as the value without waiting for Enter or a loss of focus.
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
        box->interpretText();
    }
    static void press(QDialog* dialog, const char* button) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    }
    std::string startAndSave(const image::Bitmap& picture) {
        load(picture);
        click("btnMount");
        return save(m_dir.file("map.xml"));
    }

    // The left pixel is item 4608's colour, the right one black (item 101).
    const image::Bitmap m_picture = testsupport::Picture(2, 1, {13369395, 0});
};

TEST_F(MapSettingsTest, TheDefaultsGiveTodaysDocument) {
    QDialog* dialog = openSettings();
    EXPECT_EQ(values(dialog), (std::vector<int>{20, 20, 7, 9000, 9000}));
    press(dialog, "btnOK");

    // The expected document is built with no placement given, so confirming the untouched dialog
    // has to match the generator's own defaults.
    EXPECT_EQ(startAndSave(m_picture),
              mapgen::CompletedMapDocument(m_picture, testsupport::DefaultTable()).text());
}

TEST_F(MapSettingsTest, TheChosenPlacementMakesTheDocumentAndIsKeptForTheNextRun) {
    QDialog* dialog = openSettings();
    // Each field gets an end of its range. The picture is one pixel high, so its only row lands
    // exactly on 65535 and is still accepted, while its two columns become x = 0 and x = 1.
    type(dialog, "edtOriginX", 0);
    type(dialog, "edtOriginY", 65535);
    type(dialog, "edtFloor", 15);
    type(dialog, "edtMapWidth", 0);
    type(dialog, "edtMapHeight", 65535);
    press(dialog, "btnOK");

    EXPECT_EQ(startAndSave(m_picture),
              "<?xml version=\"1.0\"?>\r\n"
              "<map width=\"0\" height=\"65535\"  templex=\"0\" templey=\"0\" templez=\"0\">\r\n"
              "<tile x=\"0\" y=\"65535\" z=\"15\" ground=\"4608\"/>\r\n"
              "<tile x=\"1\" y=\"65535\" z=\"15\" ground=\"101\"/>\r\n"
              "</map>");
    // A new window has no memory of the old dialog, so these values can only come from the stored
    // settings.
    createForm();
    EXPECT_EQ(values(openSettings()), (std::vector<int>{0, 65535, 15, 0, 65535}));
}

TEST_F(MapSettingsTest, CancelKeepsThePlacementAndTheFieldsHoldTheLimits) {
    QDialog* dialog = openSettings();
    type(dialog, "edtOriginX", 70000);
    type(dialog, "edtFloor", 16);
    // Which digits remain of 70000 or 16 depends on how the box refuses a key that goes past its
    // maximum, so only the limit is checked and not an exact value.
    EXPECT_LE(field(dialog, "edtOriginX")->value(), 65535);
    EXPECT_LE(field(dialog, "edtFloor")->value(), 15);
    press(dialog, "btnCancel");

    EXPECT_EQ(values(openSettings()), (std::vector<int>{20, 20, 7, 9000, 9000}));
}

// Each value is within its field's limits, so OK accepts it. Only with the picture's width does it
// go too far: 65535 + 2 - 1 = 65536. That is why the refusal comes at Start, when the size is
// known.
TEST_F(MapSettingsTest, APictureReachingPastTheLargestXIsRefusedAtStart) {
    QDialog* dialog = openSettings();
    type(dialog, "edtOriginX", 65535);
    press(dialog, "btnOK");
    load(m_picture);
    click("btnMount");

    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages().front().icon, widgets::MessageIcon::Critical);
    EXPECT_EQ(m_dialogs.messages().front().text.toStdString(),
              "A picture of 2 x 1 pixels at the origin 65535,20 reaches the tile 65536,20, past "
              "the largest x and y, 65535.");
}

TEST_F(MapSettingsTest, ValuesOutsideTheLimitsInTheSettingsFileGiveTheDefaults) {
    // One value just past the limit, one that is no number and one valid: each key is judged by
    // itself, so the width 123 survives beside the defaults. They are stored before createForm so
    // that the new window finds them.
    QSettings().setValue("map/originX", 65536);
    QSettings().setValue("map/floor", "upstairs");
    QSettings().setValue("map/width", 123);
    createForm();

    EXPECT_EQ(values(openSettings()), (std::vector<int>{20, 20, 7, 123, 9000}));
}

} // namespace
