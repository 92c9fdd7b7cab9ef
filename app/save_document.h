#pragma once

#include "mapgen/map_document.h"

#include <functional>
#include <string>

class QWidget;

namespace app {

// The writing of the Save File command: `document` goes to `path` a portion at a time through an
// atomic replace, with the busy cursor up and the window kept painted. When writing takes a
// while, a progress box over `parent` shows how far it got and offers Cancel. Returns false when
// cancelled, or when `stopped` says so between portions, leaving the file at `path` as it was and
// no temporary file behind; throws as util::SaveLines does.
bool SaveDocument(const mapgen::MapDocument& document, const std::string& path, QWidget* parent,
                  const std::function<bool()>& stopped = {});

} // namespace app
