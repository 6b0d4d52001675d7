/*
 * Checks that NotARegularFile names what occupies a path, or returns nothing when the path is
 * absent or leads to a plain file. One scratch folder holds a sample of each kind, and a table
 * pairs each name with the expected wording.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "ScratchDirectory.h"
#include "platform/RegularFile.h"

namespace tk {
namespace {

TEST(RegularFileTest, SaysWhatStandsInPlaceOfAFileWithoutOpeningIt) {
    testing_support::ScratchDirectory scratch;
    const std::filesystem::path dir = scratch.Path();
    std::ofstream(dir / "plain") << "text";
    std::filesystem::create_directory(dir / "folder");
    // ASSERT, because without the FIFO its row would test an absent path instead.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", dir / "to-null");
    std::filesystem::create_symlink(dir / "plain", dir / "to-plain");
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");

    struct Case {
        const char* name;
        std::optional<std::string> expected;  // nothing: taken as a file (or as absent)
    };
    // Links are judged by their target, so "dangling" counts as absent.
    const Case cases[] = {
        {"plain", std::nullopt},
        {"absent", std::nullopt},
        {"to-plain", std::nullopt},
        {"dangling", std::nullopt},
        {"folder", "a folder"},
        // A FIFO without a writer: opening it would block for ever.
        {"fifo", "a FIFO"},
        {"to-null", "a character device (a link to /dev/null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NotARegularFile(dir / c.name), c.expected);
    }
    // Reached directly, a device gets no "(a link to ...)" suffix, unlike "to-null" above.
    EXPECT_EQ(NotARegularFile("/dev/zero"), "a character device");
}

}  // namespace
}  // namespace tk
