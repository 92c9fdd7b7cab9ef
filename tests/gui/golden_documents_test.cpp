#include "tests/gui/form_fixture.h"

#include <filesystem>

namespace {

using testsupport::FormTest;
using testsupport::ReadAll;

// The window saves exactly the golden document of each case that the command-line tool also
// reproduces: same picture, same list files, a fresh window.
class GoldenDocumentsTest : public FormTest {};

TEST_F(GoldenDocumentsTest, SaveAfterStartWritesTheGoldenDocument) {
    const std::filesystem::path golden =
        std::filesystem::path(TILVRANE_SOURCE_DIR) / "tests/golden";
    int cases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(golden)) {
        if (!entry.is_directory()) {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        for (const char* list : {"listId.txt", "ListColor.txt"}) {
            std::filesystem::copy_file(entry.path() / list, m_dir.path() / list,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        createForm();
        m_dialogs.clear();
        load((entry.path() / "picture.bmp").string());
        click("btnMount");
        const std::string saved = save(m_dir.file("saved.xml"));
        ASSERT_EQ(m_dialogs.messages().size(), 1u) << "only the time message";
        EXPECT_EQ(saved, ReadAll((entry.path() / "expected.xml").string()));
        ++cases;
    }
    EXPECT_GE(cases, 9);
}

} // namespace
