#pragma once

#include <QIcon>

namespace app {

// The program's icon in 16, 32, 48 and 128 pixels.
QIcon AppIcon();

} // namespace app
