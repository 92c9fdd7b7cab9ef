/*
 * Builds one icon from several PNG resources, one for each pixel size.
 */
#include "app/app_icon.h"

namespace app {

QIcon AppIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 128}) {
        icon.addFile(QStringLiteral(":/icons/tilvrane-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

} // namespace app
