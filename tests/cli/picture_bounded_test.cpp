// A picture on standard input costs what it holds: its first bytes are looked at before any more
// is read, and no more is read than its headers say it needs.
#include "cli_runner.h"
#include "golden_cases.h"

#include "image/png_file.h"
#include "tests/image/address_space_limit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace clitest {
namespace {

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

// A pipe whose writer gives `start` and then zeros until the reader closes its end.
class EndlessPipe {
public:
    explicit EndlessPipe(std::string start) {
        std::signal(SIGPIPE, SIG_IGN);
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        m_read = ends[0];
        m_writer = std::thread([start = std::move(start), fd = ends[1]] {
            std::string piece = start;
            for (;;) {
                for (std::size_t at = 0; at < piece.size();) {
                    const ssize_t put = ::write(fd, piece.data() + at, piece.size() - at);
                    if (put <= 0) {
                        ::close(fd);
                        return;
                    }
                    at += static_cast<std::size_t>(put);
                }
                piece.assign(1 << 16, '\0');
            }
        });
    }
    ~EndlessPipe() {
        ::close(m_read);
        m_writer.join();
    }

    std::string name() const { return "/dev/fd/" + std::to_string(m_read); }

private:
    int m_read = -1;
    std::thread m_writer;
};

class PictureBoundedTest : public testing::Test, public CliRunner {
protected:
    // Runs with at most 64 MiB more memory than the process holds, where that can be limited.
    RunResult runLimited(const std::vector<std::string>& args) const {
        std::optional<imagetest::AddressSpaceLimit> limit;
        if (imagetest::AddressSpaceCanBeLimited) {
            limit.emplace(64 * MiB);
        }
        return run(args);
    }
};

TEST_F(PictureBoundedTest, EndlessZerosAreNoPicture) {
    m_environment.standardInput = "/dev/zero";

    for (const std::string command : {"info", "convert", "colors"}) {
        const RunResult result = runLimited({command, "-"});

        EXPECT_EQ(result.status, 1) << command;
        EXPECT_EQ(result.err, "tilvrane-cli: standard input: Bitmap image is not valid.\n")
            << command;
    }
}

TEST_F(PictureBoundedTest, APictureOnAPipeIsReadAsFarAsItNeeds) {
    const image::Bitmap picture = Picture(3, 2, {Red, Item4608, Item101, Red, Red, Item2767});
    const std::string bmp = writePicture("p.bmp", picture);
    const std::string png = writeFile("p.png", image::EncodePng(picture));
    const RunResult expected = run({"convert", bmp});
    ASSERT_EQ(expected.status, 0) << expected.err;

    for (const std::string& file : {bmp, png}) {
        const EndlessPipe pipe(testsupport::ReadAll(file));
        m_environment.standardInput = pipe.name();

        const RunResult result = runLimited({"convert", "-"});

        EXPECT_EQ(result.status, 0) << file << ": " << result.err;
        EXPECT_EQ(result.out, expected.out) << file;
    }
}

} // namespace
} // namespace clitest
