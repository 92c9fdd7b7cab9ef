#pragma once

#include "cli/environment.h"
#include "cli/run.h"
#include "image/bitmap.h"
#include "lists/list_file.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/picture.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace clitest {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

using testsupport::Picture;

// What the program puts between a folder named without a separator and a file in it.
inline const std::string Separator(1,
                                   static_cast<char>(std::filesystem::path::preferred_separator));

// Runs tilvrane-cli in this process inside a fresh temporary folder. The program's own folder is
// its "app/" subfolder, empty at first, so the built-in lists apply unless a test writes files.
class CliRunner {
public:
    CliRunner() {
        std::filesystem::create_directory(m_dir.path() / "app");
        m_environment.appDir = m_dir.dir() + "app/";
    }

    RunResult run(const std::vector<std::string>& args) const {
        std::ostringstream out;
        std::ostringstream err;
        RunResult result;
        result.status = cli::run(args, out, err, m_environment);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    std::string path(const std::string& name) const { return m_dir.file(name); }

    // `text` with every "$/" standing for the temporary folder, whose name ends in '/'.
    std::string expand(std::string text) const {
        const std::string dir = m_dir.dir();
        for (auto at = text.find("$/"); at != std::string::npos;
             at = text.find("$/", at + dir.size())) {
            text.replace(at, 2, dir);
        }
        return text;
    }

    std::string writePicture(const std::string& name, const image::Bitmap& picture,
                             const testsupport::BmpKind& kind = {}) const {
        const std::string file = path(name);
        testsupport::WriteAll(file, testsupport::AsString(testsupport::EncodeBmp(picture, kind)));
        return file;
    }

    std::string writeFile(const std::string& name, const std::string& bytes) const {
        const std::string file = path(name);
        testsupport::WriteAll(file, bytes);
        return file;
    }

    // Writes "listId.txt" and "ListColor.txt" into the folder `dir` (relative to the temporary
    // folder, created when missing) and returns the folder's path.
    std::string writeLists(const std::string& dir, const lists::Lines& items,
                           const lists::Lines& colors) const {
        const auto folder = m_dir.path() / dir;
        std::filesystem::create_directories(folder);
        testsupport::WriteAll((folder / "listId.txt").string(), lists::JoinLines(items));
        testsupport::WriteAll((folder / "ListColor.txt").string(), lists::JoinLines(colors));
        return folder.string();
    }

    // The names in the temporary folder, to see that no temporary file was left behind.
    std::vector<std::string> entries() const { return m_dir.names(); }

protected:
    testsupport::TempDir m_dir;
    cli::Environment m_environment;
};

} // namespace clitest
