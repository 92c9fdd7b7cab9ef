/*
 * Checks palette export and import from the command line, for GIMP palettes and Adobe colour
 * tables. Most tests write an item list and a colour list or a palette into a temporary folder,
 * run the command and compare exit status, messages and file bytes exactly. Successful imports
 * must reproduce the pairs in order; refused ones must leave the lists untouched. Tables of cases
 * cover the export options and the refused palettes, with "$/" in their texts expanded to the
 * temporary folder.
 */
#include "cli_runner.h"
#include "golden_cases.h"

#include "reports/gimp_palette.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace clitest {
namespace {

using ::testing::HasSubstr;

class PaletteTest : public testing::Test, public CliRunner {
protected:
    // The ending of the name picks the format, as no --format is passed. A failed run is reported
    // by EXPECT, since ASSERT cannot be used in a function that returns a value; the file is then
    // still read.
    std::string exportTo(const std::string& name, const std::string& lists) const {
        const RunResult result = run({"palette", "export", "-o", path(name), "--lists", lists});
        EXPECT_EQ(result.status, 0) << result.err;
        return testsupport::ReadAll(path(name));
    }
};

TEST_F(PaletteTest, ExportWritesAGimpPaletteInListOrder) {
    // The blank item line is exported as item 0, so it still takes up pair 2. A negative item is
    // allowed, unlike a negative colour.
    const std::string lists = writeLists("lists", {"4608", "", "-7"}, {"13369395", "255", "0"});

    // A colour keeps red in its lowest byte: 13369395 is 0xCC0033, which gives red 0x33 = 51,
    // green 0 and blue 0xCC = 204. The palette's name is the file name without its ending.
    EXPECT_EQ(exportTo("table.gpl", lists), "GIMP Palette\n"
                                            "Name: table\n"
                                            "Columns: 0\n"
                                            "#\n"
                                            " 51   0 204\t4608 (pair 1)\n"
                                            "255   0   0\t0 (pair 2)\n"
                                            "  0   0   0\t-7 (pair 3)\n");
}

// palette export to standard output or under any name, its kind and name given by options.
struct ExportCase {
    // This also becomes part of the test's name, so it may hold only letters, digits and
    // underscores, and must differ from the other cases.
    std::string name;
    std::vector<std::string> args; // after "palette export --lists LISTS"; "$/" the folder
    std::string file;              // where the palette goes; empty: standard output
    std::string start;             // what the palette starts with
};

// GoogleTest finds this overload by the argument's type and shows the short name in its reports
// instead of the raw bytes of the struct.
void PrintTo(const ExportCase& c, std::ostream* os) {
    *os << c.name;
}

class PaletteExportTest : public testing::TestWithParam<ExportCase>, public CliRunner {};

TEST_P(PaletteExportTest, WritesThePaletteAsTheOptionsSay) {
    std::vector<std::string> args{"palette", "export", "--lists",
                                  writeLists("lists", {"4608"}, {"13369395"})};
    for (const std::string& arg : GetParam().args) {
        args.push_back(expand(arg));
    }

    const RunResult result = run(args);

    EXPECT_EQ(result.status, 0) << result.err;
    const std::string bytes =
        GetParam().file.empty() ? result.out : testsupport::ReadAll(expand(GetParam().file));
    // Only the beginning is compared, so a case need not spell out the entries. Output shorter
    // than the expected start fails the comparison, because substr cuts its count to what is
    // there.
    EXPECT_EQ(bytes.substr(0, GetParam().start.size()), GetParam().start);
}

// Without a file name or --name the palette is called Tilvrane. "Castle.GPL" shows that the ending
// is matched in either case, and "castle.pal" that --format wins over an ending. The Adobe start
// is built with an explicit length because its second byte is zero, where a plain C string would
// end.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteExportTest,
    testing::Values(ExportCase{"GimpToStandardOutput",
                               {"-o", "-", "--format", "gpl"},
                               "",
                               "GIMP Palette\nName: Tilvrane\n"},
                    ExportCase{"NamedGimpToStandardOutput",
                               {"-o", "-", "--format", "gpl", "--name", "Castle walls"},
                               "",
                               "GIMP Palette\nName: Castle walls\n"},
                    ExportCase{"AdobeToStandardOutput",
                               {"-o", "-", "--format", "act"},
                               "",
                               std::string("\x33\x00\xCC", 3)},
                    ExportCase{"GimpNamedAfterItsFile",
                               {"-o", "$/Castle.GPL"},
                               "$/Castle.GPL",
                               "GIMP Palette\nName: Castle\n"},
                    ExportCase{"FormatOverAnyFileName",
                               {"-o", "$/castle.pal", "--format", "gpl"},
                               "$/castle.pal",
                               "GIMP Palette\nName: castle\n"}),
    [](const testing::TestParamInfo<ExportCase>& info) { return info.param.name; });

TEST_F(PaletteTest, ExportToStandardOutputWithoutAFormatIsRefused) {
    // Standard output has no file name whose ending could tell the format. Nothing may be written
    // to it before the refusal, or a receiving program would take the bytes for a palette.
    const RunResult result = run({"palette", "export", "-o", "-"});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tilvrane-cli: A palette written to standard output needs --format gpl "
                          "or act.\n");
}

TEST_F(PaletteTest, ExportWritesAnAdobeColourTable) {
    const std::string lists = writeLists("lists", {"4608", "598"}, {"13369395", "26367"});

    const std::string bytes = exportTo("table.ACT", lists);

    // The size is 256 colours of 3 bytes plus 4 more: 768 + 4 = 772. This must be an ASSERT,
    // because substr(768) throws on a shorter string.
    ASSERT_EQ(bytes.size(), 772u);
    // The two colours fill the first six bytes; the seventh is the zero filling that follows them.
    EXPECT_EQ(bytes.substr(0, 7), std::string("\x33\x00\xCC\xFF\x66\x00\x00", 7));
    // The first two of these bytes are the number of colours used, high byte first, so 00 02 means
    // two. Import relies on it to leave out the filling.
    EXPECT_EQ(bytes.substr(768), std::string("\x00\x02\xFF\xFF", 4));
}

TEST_F(PaletteTest, TableToPaletteToTableGivesTheSameListsByteForByte) {
    const lists::Lines items = lists::DefaultLines(lists::Column::Item);
    const lists::Lines colors = lists::DefaultLines(lists::Column::Color);
    const std::string original = writeLists("lists", items, colors);
    exportTo("table.gpl", original);
    // The target starts empty, so the files compared below can only come from the import.
    std::filesystem::create_directory(path("back"));

    const RunResult result = run({"palette", "import", path("table.gpl"), "--lists", path("back")});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(testsupport::ReadAll(path("back/listId.txt")),
              testsupport::ReadAll(original + "/listId.txt"));
    EXPECT_EQ(testsupport::ReadAll(path("back/ListColor.txt")),
              testsupport::ReadAll(original + "/ListColor.txt"));
}

TEST_F(PaletteTest, ImportWithoutListOptionsWritesWhereTheWindowSavesCreatingTheFolder) {
    const std::string app = writeLists("app", {"1"}, {"255"});
    exportTo("table.gpl", app);
    // This replaces the lists that were just exported. Item 1 can now come only from the palette,
    // and item 2 still being in the app folder at the end shows that import did not write there.
    writeLists("app", {"2"}, {"65280"});
    // The test does not create this folder, so import has to. The path ends in a slash because the
    // file names are appended to it directly.
    m_environment.listSaveDir = path("home") + "/tilvrane/";

    const RunResult result = run({"palette", "import", path("table.gpl")});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(testsupport::ReadAll(m_environment.listSaveDir + "listId.txt"), "1\r\n");
    EXPECT_EQ(testsupport::ReadAll(m_environment.listSaveDir + "ListColor.txt"), "255\r\n");
    EXPECT_EQ(testsupport::ReadAll(app + "/listId.txt"), "2\r\n")
        << "the lists beside the program stay";
}

TEST_F(PaletteTest, APaletteWrittenByAPaintProgramImports) {
    // The text varies what a reader must accept: CRLF line ends, a comment, a blank line between
    // entries, and a last entry with a space instead of a tab before its item number.
    writeFile("painted.gpl", "GIMP Palette\r\n"
                             "Name: Map colours\r\n"
                             "Columns: 4\r\n"
                             "# exported by hand\r\n"
                             " 51   0 204\t4608 grass\r\n"
                             "255 102   0\t598\r\n"
                             "\r\n"
                             "  0   0   0 101 (cave)\r\n");
    std::filesystem::create_directory(path("lists"));

    const RunResult result =
        run({"palette", "import", path("painted.gpl"), "--lists", path("lists")});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(testsupport::ReadAll(path("lists/listId.txt")), "4608\r\n598\r\n101\r\n");
    EXPECT_EQ(testsupport::ReadAll(path("lists/ListColor.txt")), "13369395\r\n26367\r\n0\r\n");
}

// A palette that import refuses, and its message; "$/" stands for the temporary folder.
struct RefusedPalette {
    std::string name;
    std::string text;
    // The complete error text without the program's prefix and the final line break, both of which
    // the test adds. It is compared whole, so any change of wording has to be made here too.
    std::string message;
};

void PrintTo(const RefusedPalette& c, std::ostream* os) {
    *os << c.name;
}

class RefusedPaletteTest : public testing::TestWithParam<RefusedPalette>, public CliRunner {};

TEST_P(RefusedPaletteTest, LeavesBothListsAsTheyWere) {
    // This pair appears in none of the palettes as such, so finding it unchanged afterwards shows
    // that the refusal came before either list was written.
    const std::string lists = writeLists("lists", {"1"}, {"255"});
    writeFile("p.gpl", GetParam().text);

    const RunResult result = run({"palette", "import", path("p.gpl"), "--lists", lists});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tilvrane-cli: " + expand(GetParam().message) + "\n");
    EXPECT_EQ(testsupport::ReadAll(lists + "/listId.txt"), "1\r\n");
    EXPECT_EQ(testsupport::ReadAll(lists + "/ListColor.txt"), "255\r\n");
}

std::string ManyEntries(int count) {
    std::string text = "GIMP Palette\n";
    for (int i = 0; i < count; ++i) {
        text += std::to_string(i % 256) + " " + std::to_string(i / 256) + " 0\t" +
                std::to_string(i) + "\n";
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedPaletteTest,
    testing::Values(
        RefusedPalette{"NameWithoutANumber", "GIMP Palette\n1 2 3\t7\n0 0 0\tUntitled\n",
                       "$/p.gpl:3: the colour name 'Untitled' does not start with an item number "
                       "(1 of 2 entries have none); --first-item N numbers them in order from N."},
        RefusedPalette{"NoName", "GIMP Palette\n1 2 3\n",
                       "$/p.gpl:2: the colour name '' does not start with an item number (1 of 1 "
                       "entries have none); --first-item N numbers them in order from N."},
        RefusedPalette{"NumbersAfterTheFirstWord",
                       "GIMP Palette\n252 233 79\tButter 1\n196 160 0\tButter 3\n",
                       "$/p.gpl:2: the colour name 'Butter 1' does not start with an item number "
                       "(2 of 2 entries have none); --first-item N numbers them in order from N."},
        RefusedPalette{"RgbTextInTheName", "GIMP Palette\n255 255 255\t#FFFFFF 255 255 255\n",
                       "$/p.gpl:2: the colour name '#FFFFFF 255 255 255' does not start with an "
                       "item number (1 of 1 entries have none); --first-item N numbers them in "
                       "order from N."},
        RefusedPalette{"NoColours", "GIMP Palette\nName: empty\n#\n",
                       "$/p.gpl: the palette holds no colours."},
        RefusedPalette{"AByte0", std::string("GIMP Palette\n1 2 3\t7\n0 0 0\t8\0\n4 5 6\t9\n", 36),
                       "$/p.gpl:3: a byte 0, which no palette holds."},
        RefusedPalette{
            "NotUtf8InAQuotedLine", "GIMP Palette\n1 2 \xff\tcaf\xe9\n",
            "$/p.gpl:2: '1 2 \\xff\\x09caf\\xe9' is no colour: three numbers of 0 to 255 "
            "and a name."},
        RefusedPalette{"OneColourTwoItems", "GIMP Palette\n255 0 0\t7\n0 0 0\t8\n255 0 0\t9\n",
                       "$/p.gpl:4: colour #FF0000 stands for item 9 here and for item 7 on line "
                       "2."},
        RefusedPalette{"MoreThanATable", ManyEntries(1001),
                       "$/p.gpl:1002: more than 1000 colours, but the table holds at most 1000 "
                       "pairs."},
        RefusedPalette{"NotAGimpPalette", "JASC-PAL\n0100\n",
                       "$/p.gpl:1: a GIMP palette starts with \"GIMP Palette\""},
        RefusedPalette{"ChannelBeyond255", "GIMP Palette\n256 0 0\t1\n",
                       "$/p.gpl:2: '256 0 0\\x091' is no colour: three numbers of 0 to 255 and a "
                       "name."}),
    [](const testing::TestParamInfo<RefusedPalette>& info) { return info.param.name; });

TEST_F(PaletteTest, FirstItemNumbersTheEntriesWithoutANumberInOrder) {
    // The middle entry brings its own number 7 and uses up none of the new ones, so the result is
    // 40, 7, 41 and not 40, 7, 42.
    writeFile("tango.gpl", "GIMP Palette\nName: Tango\n"
                           "252 233  79\tButter 1\n"
                           "237 212   0\t7 Butter 2\n"
                           "196 160   0\tButter 3\n");
    std::filesystem::create_directory(path("lists"));

    const RunResult result = run(
        {"palette", "import", path("tango.gpl"), "--lists", path("lists"), "--first-item", "40"});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("\n2 of the 3 entries had no item number and were numbered "
                                      "in order from 40\n"));
    EXPECT_EQ(testsupport::ReadAll(path("lists/listId.txt")), "40\r\n7\r\n41\r\n");
}

// The .act that export writes holds colours only: import numbers them from --first-item.
TEST_F(PaletteTest, AnAdobeColourTableImportsItsColoursNumberedInOrder) {
    const std::string lists = writeLists("lists", {"4608", "-7", "9"}, {"13369395", "255", "0"});
    ASSERT_EQ(run({"palette", "export", "-o", path("t.ACT"), "--lists", lists}).status, 0);
    // This file has 255 black colours and a last one, 768 bytes in all. It lacks the four closing
    // bytes with the number of colours, so all 256 count as used.
    writeFile("full.act", std::string(765, '\0') + "\x01\x02\x03");

    const RunResult unnumbered = run({"palette", "import", path("t.ACT"), "--lists", lists});
    const RunResult numbered =
        run({"palette", "import", path("t.ACT"), "--lists", lists, "--first-item", "40"});
    // Read before the next run, so that the comparison below concerns the numbered import alone.
    const std::string colors = testsupport::ReadAll(path("lists/ListColor.txt"));
    const RunResult full =
        run({"palette", "import", path("full.act"), "--lists", lists, "--first-item", "1"});

    EXPECT_EQ(unnumbered.status, 1);
    EXPECT_EQ(unnumbered.err, "tilvrane-cli: " + path("t.ACT") +
                                  ": an Adobe colour table holds colours without item numbers; "
                                  "--first-item N numbers them in order from N.\n");
    EXPECT_EQ(numbered.status, 0) << numbered.err;
    EXPECT_EQ(colors, "13369395\r\n255\r\n0\r\n");
    EXPECT_EQ(full.status, 1); // 256 colours, 255 of them black for different items
    // Numbering from 1 gives the first two black entries items 1 and 2, and one colour cannot
    // stand for two items.
    EXPECT_THAT(full.err, HasSubstr("colour #000000 stands for item 2 here and for item 1"));
    // Still the numbers of the second run, so the refused third import changed nothing.
    EXPECT_EQ(testsupport::ReadAll(path("lists/listId.txt")), "40\r\n41\r\n42\r\n");
}

TEST_F(PaletteTest, AnAdobeColourTableOfAnotherSizeIsRefused) {
    std::filesystem::create_directory(path("lists"));
    // An empty file, one byte less than the smaller valid size and one byte more than the larger.
    for (const std::size_t size : {std::size_t{0}, std::size_t{767}, std::size_t{773}}) {
        writeFile("bad.act", std::string(size, '\x10'));

        const RunResult result = run(
            {"palette", "import", path("bad.act"), "--lists", path("lists"), "--first-item", "1"});

        EXPECT_EQ(result.status, 1) << size;
        // Above 772 the message gives only that limit, not the real size, so 773 bytes are
        // reported as "more than 772".
        EXPECT_EQ(result.err, "tilvrane-cli: " + path("bad.act") + ": " +
                                  (size > 772 ? "more than 772" : std::to_string(size)) +
                                  " bytes, but an Adobe colour table has 768 or 772.\n")
            << size;
    }
    // The size of 772 is valid here, so the count itself is tested: 01 01 is 1 * 256 + 1 = 257,
    // one more than a table can hold.
    writeFile("bad.act", std::string(768, '\0') + "\x01\x01\xFF\xFF");
    EXPECT_EQ(
        run({"palette", "import", path("bad.act"), "--lists", path("lists"), "--first-item", "1"})
            .err,
        "tilvrane-cli: " + path("bad.act") +
            ": the table says it uses 257 colours, but it holds 256.\n");
    EXPECT_FALSE(std::filesystem::exists(path("lists/listId.txt")));
}

TEST_F(PaletteTest, SameColourForTheSameItemTwiceIsKept) {
    // A repeated colour is refused only if its items differ. Here both are 7, and the differing
    // name does not matter, so both lines stay and the order of the list is kept.
    writeFile("p.gpl", "GIMP Palette\n255 0 0\t7\n255 0 0\t7 again\n");
    std::filesystem::create_directory(path("lists"));

    EXPECT_EQ(run({"palette", "import", path("p.gpl"), "--lists", path("lists")}).status, 0);
    EXPECT_EQ(testsupport::ReadAll(path("lists/ListColor.txt")), "255\r\n255\r\n");
}

TEST_F(PaletteTest, ExportRefusesWhatAPaletteCannotHold) {
    const std::string outside = writeLists("outside", {"1", "2"}, {"255", "-1"});
    // With 257 pairs the lists are one over the limit of an Adobe table. They serve the unknown
    // ending too, where the message is about the name and not the number of pairs.
    const std::string many = writeLists("many", lists::Lines(257, "1"), lists::Lines(257, "2"));

    const RunResult negative = run({"palette", "export", "-o", path("a.gpl"), "--lists", outside});
    const RunResult tooMany = run({"palette", "export", "-o", path("a.act"), "--lists", many});
    const RunResult unknown = run({"palette", "export", "-o", path("a.pal"), "--lists", many});

    // The message names the list file and line of the bad colour, here the second. Separator is
    // used because the text must match the path exactly as the program prints it.
    EXPECT_EQ(negative.err, "tilvrane-cli: " + outside + Separator +
                                "ListColor.txt:2: colour -1 lies outside 0 to 16777215; a "
                                "palette cannot hold it.\n");
    EXPECT_EQ(tooMany.err, "tilvrane-cli: An Adobe colour table holds at most 256 colours; the "
                           "lists have 257 pairs.\n");
    EXPECT_EQ(unknown.err, "tilvrane-cli: The palette \"" + path("a.pal") +
                               "\" must be named NAME.gpl or NAME.act, or take --format.\n");
    for (const RunResult& result : {negative, tooMany, unknown}) {
        EXPECT_EQ(result.status, 1);
    }
    // A refused export must not leave an empty or partly written palette behind.
    EXPECT_FALSE(std::filesystem::exists(path("a.gpl")));
    EXPECT_FALSE(std::filesystem::exists(path("a.act")));
}

} // namespace
} // namespace clitest
