#pragma once

#include <QString>
#include <string>

namespace app {

// The folder a file dialog starts in: `remembered` (the folder of the file last chosen in it,
// kept between runs) while that folder exists; otherwise the program's folder `programFolder`
// while it takes new files; otherwise, as for an installed copy, the user's Pictures folder, or
// the home folder where there is none.
QString DialogStartFolder(const QString& remembered, const std::string& programFolder);

// The folder remembered under `key` in the user's settings, and remembering the folder of `file`.
QString RememberedFolder(const QString& key);
void RememberFolderOf(const QString& key, const QString& file);

} // namespace app
