#include "cli_runner.h"
#include "golden_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace clitest {
namespace {

// A run of the program under strace, which shows the order of its renames and syncs. "$/" stands
// for the temporary folder, which holds a picture "p.bmp", a palette "p.gpl" and a folder "lists".
struct DurabilityCase {
    std::string name;
    std::vector<std::string> args;
    int foldersSynced; // renames into the temporary folder followed by a sync of it
};

void PrintTo(const DurabilityCase& c, std::ostream* os) {
    *os << c.name;
}

class DurabilityTest : public testing::TestWithParam<DurabilityCase>, public CliRunner {};

TEST_P(DurabilityTest, ASyncedSaveSyncsTheFolderAfterTheRename) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "strace is not installed";
    }
    writePicture("p.bmp", Picture(2, 1, {Red, Item4608}));
    writeFile("p.gpl", "GIMP Palette\n0 255 0\t2 green\n");
    std::filesystem::create_directory(path("lists"));
    // A leak check cannot run under strace, which sanitizer builds would otherwise make.
    std::string command =
        "ASAN_OPTIONS=detect_leaks=0 strace -f -y -qq -e trace=fsync,fdatasync,rename,renameat,"
        "renameat2 -o " +
        path("trace.txt") + " " + TILVRANE_CLI;
    for (const std::string& arg : GetParam().args) {
        command += ' ';
        command += expand(arg);
    }
    ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;

    // The folder of each rename, and the folders synced after it, until the next rename.
    std::vector<std::pair<std::string, std::vector<std::string>>> renames;
    std::ifstream trace(path("trace.txt"));
    for (std::string line; std::getline(trace, line);) {
        if (line.find("rename") != std::string::npos) {
            const bool intoLists = line.find(path("lists/")) != std::string::npos;
            renames.push_back({intoLists ? path("lists") : m_dir.path().string(), {}});
        } else if (line.find("sync(") != std::string::npos && !renames.empty()) {
            renames.back().second.push_back(line);
        }
    }
    const int renamed = static_cast<int>(renames.size());
    int synced = 0;
    for (const auto& [folder, syncs] : renames) {
        const std::string shown = '<' + folder + ">)";
        synced += std::any_of(syncs.begin(), syncs.end(), [&shown](const std::string& line) {
            return line.find(shown) != std::string::npos;
        });
    }
    EXPECT_GT(renamed, 0);
    EXPECT_EQ(synced, GetParam().foldersSynced);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DurabilityTest,
    testing::Values(
        DurabilityCase{"ConvertWithSync", {"convert", "$/p.bmp", "-o", "$/map.xml", "--sync"}, 1},
        DurabilityCase{"ConvertWithoutSync", {"convert", "$/p.bmp", "-o", "$/map.xml"}, 0},
        DurabilityCase{"PaletteImport", {"palette", "import", "$/p.gpl", "--lists", "$/lists"}, 2}),
    [](const testing::TestParamInfo<DurabilityCase>& info) { return info.param.name; });

} // namespace
} // namespace clitest
