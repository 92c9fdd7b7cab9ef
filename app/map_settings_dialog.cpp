/*
 * Carries a map placement between the user and the settings file. The dialog fills one spin box
 * per field from the placement it is given, and placement() reads the boxes back. It saves nothing
 * itself: the result has to be passed to RememberMapPlacement for RememberedMapPlacement to find
 * it later. Typing and loading are held to the same upper limits.
 */
#include "app/map_settings_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

namespace app {

namespace {

// The settings file's keys, in the order of the placement's fields.
const QString OriginXKey = QStringLiteral("map/originX");
const QString OriginYKey = QStringLiteral("map/originY");
const QString FloorKey = QStringLiteral("map/floor");
const QString MapWidthKey = QStringLiteral("map/width");
const QString MapHeightKey = QStringLiteral("map/height");

// A missing key or text that is no unsigned number leaves `ok` false. A value too high is dropped,
// not clamped: with `highest` 15, a stored 15 is kept and 16 gives `fallback`, which is not
// checked itself.
std::uint32_t RememberedValue(const QSettings& settings, const QString& key, std::uint32_t fallback,
                              std::uint32_t highest) {
    bool ok = false;
    const uint value = settings.value(key).toUInt(&ok);
    return ok && value <= highest ? value : fallback;
}

} // namespace

MapSettingsDialog::MapSettingsDialog(const mapgen::MapPlacement& placement, QWidget* parent)
    : QDialog(parent) {
    setObjectName("dlgMapSettings");
    setWindowTitle("Map settings");
    // Installed before the first addField call, which reaches it through layout(). Rows appear in
    // the order of the calls.
    auto* layout = new QFormLayout(this);
    m_originX = addField("edtOriginX", "Origin &x:", placement.originX, mapgen::MaxMapCoordinate);
    m_originY = addField("edtOriginY", "Origin &y:", placement.originY, mapgen::MaxMapCoordinate);
    m_floor = addField("edtFloor", "&Floor (z):", placement.floor, mapgen::MaxMapFloor);
    m_mapWidth =
        addField("edtMapWidth", "Map &width:", placement.mapWidth, mapgen::MaxMapCoordinate);
    m_mapHeight =
        addField("edtMapHeight", "Map &height:", placement.mapHeight, mapgen::MaxMapCoordinate);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

QSpinBox* MapSettingsDialog::addField(const char* name, const QString& label, std::uint32_t value,
                                      std::uint32_t highest) {
    auto* box = new QSpinBox(this);
    box->setObjectName(QString::fromLatin1(name));
    // The range must come before the value: a new spin box ends at 99, so a value of 1000 set
    // first would become 99. A value above `highest` is shown as `highest`.
    box->setRange(0, static_cast<int>(highest));
    box->setValue(static_cast<int>(value));
    // The cast relies on the constructor's QFormLayout. addRow also ties the label's & shortcut to
    // the box.
    static_cast<QFormLayout*>(layout())->addRow(label, box);
    return box;
}

// The boxes start at 0, so no cast can wrap a negative number.
mapgen::MapPlacement MapSettingsDialog::placement() const {
    mapgen::MapPlacement placement;
    placement.originX = static_cast<std::uint32_t>(m_originX->value());
    placement.originY = static_cast<std::uint32_t>(m_originY->value());
    placement.floor = static_cast<std::uint32_t>(m_floor->value());
    placement.mapWidth = static_cast<std::uint32_t>(m_mapWidth->value());
    placement.mapHeight = static_cast<std::uint32_t>(m_mapHeight->value());
    return placement;
}

mapgen::MapPlacement RememberedMapPlacement() {
    // Finds its file by the application's organization and name, which must be set beforehand.
    const QSettings settings;
    // Each field falls back alone: a bad floor leaves a stored origin in use.
    const mapgen::MapPlacement defaults;
    mapgen::MapPlacement placement;
    placement.originX =
        RememberedValue(settings, OriginXKey, defaults.originX, mapgen::MaxMapCoordinate);
    placement.originY =
        RememberedValue(settings, OriginYKey, defaults.originY, mapgen::MaxMapCoordinate);
    placement.floor = RememberedValue(settings, FloorKey, defaults.floor, mapgen::MaxMapFloor);
    placement.mapWidth =
        RememberedValue(settings, MapWidthKey, defaults.mapWidth, mapgen::MaxMapCoordinate);
    placement.mapHeight =
        RememberedValue(settings, MapHeightKey, defaults.mapHeight, mapgen::MaxMapCoordinate);
    return placement;
}

// Stores the values unchecked; the limits are applied on reading.
void RememberMapPlacement(const mapgen::MapPlacement& placement) {
    QSettings settings;
    settings.setValue(OriginXKey, placement.originX);
    settings.setValue(OriginYKey, placement.originY);
    settings.setValue(FloorKey, placement.floor);
    settings.setValue(MapWidthKey, placement.mapWidth);
    settings.setValue(MapHeightKey, placement.mapHeight);
}

} // namespace app
