/*
 * Checks the order in which the assets folder is searched for: an explicit override, the folder
 * beside the binary, the shared data folder, then the source tree for a run from the build tree.
 * Each test lays out folders under a temporary root and asks AssetPaths which one it picks for a
 * given binary path.
 */
#include "platform/assets/AssetPaths.hpp"

#include <gtest/gtest.h>

#include "support/TempFolder.hpp"

namespace fs = std::filesystem;

namespace rr {
namespace {

// An installed layout: <tmp>/bin/ramprush beside <tmp>/bin/assets, and the data folder
// <tmp>/share/ramprush.
class AssetPathsTest : public testing::Test {
protected:
    // No file is created here: LocateFor works from the path alone.
    fs::path Binary() const { return folder.Path() / "bin" / "ramprush"; }
    fs::path Beside() const { return folder.Path() / "bin" / "assets"; }
    fs::path Shared() const { return folder.Path() / "share" / "ramprush"; }
    // The resources folder inside is what marks a found folder as an assets folder.
    void MakeAssets(const fs::path& dir) const { fs::create_directories(dir / "resources"); }

    test::TempFolder folder;
};

TEST_F(AssetPathsTest, OverrideFolderWinsEvenWithoutResources) {
    MakeAssets(Beside());
    const fs::path mine = folder.MakeFolder("mine");
    EXPECT_EQ(AssetPaths::LocateFor(Binary(), mine.string()), mine);
}

TEST_F(AssetPathsTest, OverrideThatIsNoFolderFindsNothing) {
    // A usable folder stands beside the binary, so finding nothing shows that a bad override does
    // not fall back to the usual search.
    MakeAssets(Beside());
    const fs::path file = folder.Write("file", "x");
    EXPECT_EQ(AssetPaths::LocateFor(Binary(), (folder.Path() / "nowhere").string()), std::nullopt);
    EXPECT_EQ(AssetPaths::LocateFor(Binary(), file.string()), std::nullopt);
    EXPECT_EQ(AssetPaths::Locate("", (folder.Path() / "nowhere").string()), std::nullopt);
}

TEST_F(AssetPathsTest, FolderBesideTheBinaryComesFirst) {
    MakeAssets(Beside());
    MakeAssets(Shared());
    EXPECT_EQ(AssetPaths::LocateFor(Binary(), std::nullopt), Beside());
}

TEST_F(AssetPathsTest, SharedFolderIsNextAndNeedsResources) {
    fs::create_directories(Beside());  // no resources/ inside: not an assets folder
    MakeAssets(Shared());
    EXPECT_EQ(AssetPaths::LocateFor(Binary(), std::nullopt), Shared());
}

TEST_F(AssetPathsTest, SourceTreeServesOnlyABuildTreeRun) {
    // Made canonical because the results are compared as paths, and a link or ".." in the build
    // setting would make equal folders differ.
    const fs::path source = fs::canonical(RAMPRUSH_SOURCE_ASSETS);
    const fs::path built = fs::path(RAMPRUSH_BUILD_TREE) / "ramprush";
    ASSERT_TRUE(fs::is_directory(source / "resources"));
    EXPECT_EQ(AssetPaths::LocateFor(built, std::nullopt), source);
    EXPECT_EQ(AssetPaths::Candidates(built).back(), source);
    // Installed elsewhere, with its data missing, it finds nothing rather than the tree it
    // was built from.
    fs::create_directories(Beside());
    EXPECT_EQ(AssetPaths::LocateFor(Binary(), std::nullopt), std::nullopt);
    EXPECT_EQ(AssetPaths::Candidates(Binary()), (std::vector<fs::path>{Beside(), Shared()}));
}

TEST_F(AssetPathsTest, RunningBinaryIsThisProgram) {
    const fs::path self = AssetPaths::RunningBinary("");
    // The name of this test executable; renaming its build target means changing it here too.
    EXPECT_EQ(self.filename(), "test_assets");
    EXPECT_TRUE(fs::is_regular_file(self));
}

TEST_F(AssetPathsTest, RootIsWhatWasSet) {
    // The root is static and outlasts this test, so tests that depend on one set their own, as
    // AssetsTest does.
    AssetPaths::SetRoot(folder.Path());
    EXPECT_EQ(AssetPaths::Root(), folder.Path());
}

}  // namespace
}  // namespace rr
