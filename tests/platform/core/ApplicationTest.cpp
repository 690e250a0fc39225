// Opening an address on the desktop hands it to xdg-open; here a stand-in opener on PATH.
#include "platform/core/Application.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/TempFolder.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;

// Waits up to ten seconds for `done`.
template <class F>
bool Eventually(F done) {
    for (int i = 0; i < 200; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        // A slow opener: it notes its process and address, then waits for the game to go on
        // (for five seconds at most) and says whether it did.
        const fs::path opener = folder.Write("bin/xdg-open",
                                             "#!/bin/sh\n"
                                             "echo $$ > \"$RR_OPENER_DIR/pid\"\n"
                                             "printf '%s' \"$1\" > \"$RR_OPENER_DIR/address\"\n"
                                             "for i in $(seq 100); do [ -e \"$RR_OPENER_DIR/go\" ] && break; sleep 0.05; done\n"
                                             "if [ -e \"$RR_OPENER_DIR/go\" ]; then r=went-on; else r=blocked; fi\n"
                                             "echo $r > \"$RR_OPENER_DIR/result.new\"\n"
                                             "mv \"$RR_OPENER_DIR/result.new\" \"$RR_OPENER_DIR/result\"\n");
        chmod(opener.c_str(), 0755);
        setenv("PATH", (folder.File("bin") + ":" + oldPath_).c_str(), 1);
        setenv("RR_OPENER_DIR", folder.Path().c_str(), 1);
        Application::SetHeadless(false);
    }
    ~ApplicationTest() override {
        Application::SetHeadless(true);
        Application::ClearOpenedUrls();
        setenv("PATH", oldPath_.c_str(), 1);
        unsetenv("RR_OPENER_DIR");
    }

    test::TempFolder folder;

private:
    std::string oldPath_;
};

TEST_F(ApplicationTest, OpeningAnAddressGoesOnWhileTheOpenerRunsAndReapsIt) {
    Application::OpenUrl("https://example.com/a page?x=1;y=$(true)");
    folder.Write("go", "");  // only once OpenUrl is back

    ASSERT_TRUE(Eventually([&] { return fs::exists(folder.File("result")); })) << "the opener never finished";
    EXPECT_EQ(test::TempFolder::Read(folder.File("result")), "went-on\n") << "OpenUrl waited for the opener";
    EXPECT_EQ(test::TempFolder::Read(folder.File("address")), "https://example.com/a page?x=1;y=$(true)");
    const std::string pid = test::TempFolder::Read(folder.File("pid"));
    const fs::path process = "/proc/" + pid.substr(0, pid.find('\n'));
    // A finished child that nobody waits for stays listed as a zombie.
    EXPECT_TRUE(Eventually([&] { return !fs::exists(process); })) << process << " was not reaped";
}

}  // namespace
}  // namespace rr
