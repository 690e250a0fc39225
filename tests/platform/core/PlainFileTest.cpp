/*
 * Checks that PlainFile::Write creates or replaces a file, refuses a symbolic link at the name,
 * and explains a failure through its error argument. Each test works in its own temporary folder
 * and reads the result back from disk.
 */
#include "platform/core/PlainFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempFolder.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(PlainFile, WritesAndReplacesAFile) {
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(PlainFile::Write(folder.File("a.png"), "first, longer", error)) << error;
    // Shorter than the first text, so leftover bytes of it would show.
    ASSERT_TRUE(PlainFile::Write(folder.File("a.png"), "second", error)) << error;
    EXPECT_EQ(TempFolder::Read(folder.File("a.png")), "second");
}

// A link planted at the name, to a file or to where none is yet, is left as it is.
TEST(PlainFile, RefusesALinkAtTheName) {
    TempFolder folder;
    const fs::path target = folder.Write("keep.txt", "precious");
    fs::create_symlink(target, folder.File("shot.png"));
    fs::create_symlink(folder.File("new.txt"), folder.File("dangling.png"));
    for (const char* name : {"shot.png", "dangling.png"}) {
        std::string error;
        EXPECT_FALSE(PlainFile::Write(folder.File(name), "picture", error)) << name;
        EXPECT_EQ(error, folder.File(name) + " is a symbolic link; not written");
    }
    // The refusal must come before any writing: the linked file keeps its text, and the missing
    // target is not created.
    EXPECT_EQ(TempFolder::Read(target.string()), "precious");
    EXPECT_FALSE(fs::exists(folder.File("new.txt")));
}

TEST(PlainFile, SaysWhyAFileCannotBeWritten) {
    TempFolder folder;
    std::string error;
    // The parent folder does not exist, and Write does not make it.
    EXPECT_FALSE(PlainFile::Write(folder.File("no/such/folder.png"), "x", error));
    // rfind from position 0 tests for a prefix; the system's own reason after the colon is left
    // open.
    EXPECT_EQ(error.rfind("cannot write " + folder.File("no/such/folder.png") + ": ", 0), 0u) << error;
}

}  // namespace
}  // namespace rr
