#pragma once

#include "mapgen/map_placement.h"

#include <QDialog>

class QSpinBox;

namespace app {

// "Map settings": where the tiles of a Start lie (the origin, the floor) and the map size the
// document's header gives, each held within the map's limits.
class MapSettingsDialog : public QDialog {
public:
    MapSettingsDialog(const mapgen::MapPlacement& placement, QWidget* parent);

    mapgen::MapPlacement placement() const;

private:
    QSpinBox* addField(const char* name, const QString& label, std::uint32_t value,
                       std::uint32_t highest);

    QSpinBox* m_originX;
    QSpinBox* m_originY;
    QSpinBox* m_floor;
    QSpinBox* m_mapWidth;
    QSpinBox* m_mapHeight;
};

// The placement kept in the user's settings file; the defaults for any value missing or outside
// its limits.
mapgen::MapPlacement RememberedMapPlacement();
void RememberMapPlacement(const mapgen::MapPlacement& placement);

} // namespace app
