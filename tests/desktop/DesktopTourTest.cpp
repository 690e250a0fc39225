// Runs the real game in a window under Xvfb through a scripted tour and looks at the pictures
// it took: what a player would see at each step.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stb/stb_image.h>
#include <string>
#include <utility>
#include <vector>


namespace {

struct Color {
    int r = 0, g = 0, b = 0;
};

// One picture, RGB, rows top-down as on the screen.
class Picture {
public:
    explicit Picture(const std::string& path) {
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &width_, &height_, &channels, 3);
        if (data) pixels_.assign(data, data + size_t(width_) * size_t(height_) * 3);
        stbi_image_free(data);
    }
    bool Loaded() const { return !pixels_.empty(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Color At(int x, int y) const {
        const size_t i = (size_t(y) * size_t(width_) + size_t(x)) * 3;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // Share of the pixels in the box (x0, y0)-(x1, y1) that `test` holds for.
    template <class F>
    double Share(int x0, int y0, int x1, int y1, F&& test) const {
        long hits = 0, all = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2, ++all) hits += test(At(x, y)) ? 1 : 0;
        return all ? double(hits) / double(all) : 0.0;
    }
    // How much the brightness varies: near 0 for a blank picture.
    double Spread() const {
        double sum = 0.0, squares = 0.0;
        long n = 0;
        for (int y = 0; y < height_; y += 3)
            for (int x = 0; x < width_; x += 3, ++n) {
                const Color c = At(x, y);
                const double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
                sum += l;
                squares += l * l;
            }
        const double mean = sum / double(n);
        return std::sqrt(std::max(0.0, squares / double(n) - mean * mean));
    }
    // The largest share of the picture that one flat colour covers (colours within a few
    // levels of each other counted as one).
    double LargestFlatShare() const {
        std::vector<long> bins(16 * 16 * 16, 0);
        long all = 0;
        for (int y = 0; y < height_; y += 2)
            for (int x = 0; x < width_; x += 2, ++all) {
                const Color c = At(x, y);
                ++bins[size_t((c.r / 16) * 256 + (c.g / 16) * 16 + c.b / 16)];
            }
        return all ? double(*std::max_element(bins.begin(), bins.end())) / double(all) : 0.0;
    }
    // Mean difference of the channels from another picture of the same size.
    double DifferenceFrom(const Picture& other) const {
        double total = 0.0;
        for (size_t i = 0; i < pixels_.size(); i += 7) total += std::abs(int(pixels_[i]) - int(other.pixels_[i]));
        return total / double(pixels_.size() / 7);
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> pixels_;
};

bool White(Color c) { return c.r > 225 && c.g > 225 && c.b > 225; }
bool Dark(Color c) { return c.r < 70 && c.g < 70 && c.b < 80; }
bool Orange(Color c) { return c.r > 200 && c.g > 110 && c.g < 200 && c.b < 90; }
bool Yellow(Color c) { return c.r > 220 && c.g > 180 && c.b < 110; }
bool Fiery(Color c) { return c.r > 200 && c.g > 120 && c.b < 100; }
bool Sky(Color c) { return c.b > c.r + 30 && c.b > 150; }
// The secondary buttons' blue (MORE GAMES).
bool ButtonBlue(Color c) { return c.b > 180 && c.r < 110 && c.g > 90 && c.g < 160; }
// The sky or a cloud in it: what the HUD bar would cover.
bool SkyOrCloud(Color c) { return Sky(c) || (c.r > 200 && c.g > 200 && c.b > 215 && c.b >= c.r); }
// The ground seen beside the road: grass, sand, rock or snow lit by the sun, not the sky.
bool Ground(Color c) { return !Sky(c) && !(c.b > c.r + 10 && c.b > c.g); }
// The level panels' dark blue-grey box.
bool PanelBox(Color c) { return c.r < 45 && c.g < 50 && c.b > c.r + 8 && c.b < 80; }

// The classic edition's racing red and amber.
bool RacingRed(Color c) { return c.r > 170 && c.g < 60 && c.b < 60; }
bool Amber(Color c) { return c.r > 230 && c.g > 150 && c.g < 210 && c.b < 60; }
bool Chalk(Color c) { return c.r > 220 && c.g > 215 && c.b > 190; }
bool Bluish(Color c) { return c.b > c.r + 20; }

bool XvfbThere() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// The pictures come from ctest's desktop.tour run (tests/desktop/run_tour.sh); run on its
// own, the test plays the tour itself first.
class DesktopTourTest : public ::testing::Test {
protected:
    static std::string Shots() { return RAMPRUSH_TOUR_SHOTS; }

    static void SetUpTestSuite() {
        if (!XvfbThere() || std::filesystem::exists(Shots() + "/classic_complete.png")) return;
        const std::string data = RAMPRUSH_TEST_DATA;
        const std::string command = std::string(RAMPRUSH_TOUR_SCRIPT) + " " + RAMPRUSH_BINARY + " " + data +
                                    "/../../assets " + data + "/desktop/tour.play " + Shots() + " " + data +
                                    "/desktop/classic_tour.play";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    void SetUp() override {
        if (!XvfbThere()) GTEST_SKIP() << "xvfb-run is not installed";
    }

    static Picture Shot(const std::string& name) {
        Picture picture(Shots() + "/" + name + ".png");
        EXPECT_TRUE(picture.Loaded()) << name << ".png was not written";
        if (picture.Loaded()) {
            EXPECT_EQ(picture.Width(), 1280);
            EXPECT_EQ(picture.Height(), 720);
        }
        return picture;
    }
};

TEST_F(DesktopTourTest, EveryPictureShowsSomething) {
    for (const char* name : {"consent", "menu", "garage", "loading", "countdown", "drive1", "drive2", "boost", "jump", "paused", "camera", "wreck",
                             "failed", "complete", "menu_keys", "controls", "display", "paused_controls", "hud", "classic_gate",
                             "classic_home", "classic_garage", "classic_loading", "classic_count", "classic_drive", "classic_hud",
                             "classic_paused", "classic_second_life", "classic_continue", "classic_complete"}) {
        const Picture picture = Shot(name);
        ASSERT_TRUE(picture.Loaded()) << name << ".png was not written";
        EXPECT_GT(picture.Spread(), 10.0) << name << ".png is blank";
    }
}

TEST_F(DesktopTourTest, TheConsentFormIsADialogOverTheDimmedMenu) {
    const Picture consent = Shot("consent");
    ASSERT_TRUE(consent.Loaded());
    EXPECT_GT(consent.Share(280, 340, 1000, 440, White), 0.9);  // the form's white box
    EXPECT_GT(consent.Share(0, 600, 1280, 720, Dark), 0.85);    // the dim around it, over the corner buttons
    // Its CONSENT button was tapped: the menu is clear, its title white on top.
    const Picture menu = Shot("menu");
    ASSERT_TRUE(menu.Loaded());
    EXPECT_LT(menu.Share(280, 340, 1000, 440, White), 0.05);
    EXPECT_GT(menu.Share(430, 85, 850, 145, White), 0.2);
}

TEST_F(DesktopTourTest, TheGarageShowsTheCarOnItsTurntableWithNameRatingsAndPlay) {
    const Picture garage = Shot("garage");
    ASSERT_TRUE(garage.Loaded());
    const auto red = [](Color c) { return c.r > 150 && c.g < 70 && c.b < 70; };  // the Rookie's paint
    const auto green = [](Color c) { return c.g > c.r + 60 && c.g > 150; };
    EXPECT_GT(garage.Share(540, 350, 700, 385, red), 0.8);       // the car's body on the turntable
    // Both near wheels show in their arches: a light spoked rim inside a dark tyre.
    const auto rim = [](Color c) { return c.r > 150 && c.g > 150 && c.b > 150; };
    const auto tyre = [](Color c) { return c.r < 50 && c.g < 50 && c.b < 50; };
    for (const auto& [x, y] : {std::pair{485, 405}, std::pair{767, 425}}) {
        EXPECT_GT(garage.Share(x - 18, y - 18, x + 18, y + 18, rim), 0.25) << "no rim at " << x;
        EXPECT_GT(garage.Share(x - 36, y - 36, x + 36, y + 36, tyre), 0.15) << "no tyre at " << x;
    }
    EXPECT_GT(garage.Share(300, 480, 980, 560, [](Color c) { return c.r > 120 && c.b > 120; }), 0.4);  // the top
    EXPECT_GT(garage.Share(545, 110, 735, 155, White), 0.15);    // its name
    EXPECT_GT(garage.Share(35, 120, 185, 340, PanelBox), 0.6);   // the ratings' box
    EXPECT_GT(garage.Share(196, 148, 240, 162, green), 0.8);     // a rating's bar
    EXPECT_GT(garage.Share(990, 605, 1060, 685, green), 0.8);    // PLAY
}

TEST_F(DesktopTourTest, TheLevelShowsSkyTrackAndHud) {
    const Picture drive = Shot("drive1");
    ASSERT_TRUE(drive.Loaded());
    EXPECT_GT(drive.Share(0, 0, 1280, 120, Sky), 0.3);             // the sky above the track
    EXPECT_GT(drive.Share(1190, 20, 1250, 80, Orange), 0.5);       // the pause button
    EXPECT_GT(drive.Share(580, 20, 700, 60, White), 0.05);         // the level timer's digits
    EXPECT_LT(drive.Share(0, 450, 1280, 720, Sky), 0.05);          // the track below the horizon
    // Ground beside the track under the horizon, not the sky's colour in a void.
    EXPECT_LT(drive.Share(0, 250, 200, 340, Sky), 0.05);
    EXPECT_GT(drive.Share(0, 250, 200, 340, Ground), 0.8);
}

// In the air over the first jump the chase camera shows the world, not a ramp's face or the
// road's underside filling the screen.
TEST_F(DesktopTourTest, NoFlatColourFillsTheScreenDuringAJump) {
    for (const char* name : {"jump", "drive1", "boost"}) {
        const Picture picture = Shot(name);
        ASSERT_TRUE(picture.Loaded());
        EXPECT_LT(picture.LargestFlatShare(), 1.0 / 3.0) << name;
    }
}

// The boost burns behind the car (the same view without it shows no flame there).
TEST_F(DesktopTourTest, TheBoostShowsItsFlameBehindTheCar) {
    const Picture boost = Shot("boost"), plain = Shot("drive2");
    ASSERT_TRUE(boost.Loaded() && plain.Loaded());
    EXPECT_GT(boost.Share(540, 470, 900, 720, Fiery), 0.04);
    EXPECT_LT(plain.Share(540, 470, 900, 720, Fiery), 0.005);
}

TEST_F(DesktopTourTest, ConsecutiveDrivingFramesDiffer) {
    const Picture first = Shot("drive1"), second = Shot("drive2");
    ASSERT_TRUE(first.Loaded() && second.Loaded());
    EXPECT_GT(first.DifferenceFrom(second), 1.0);
}

// The rectangle banner that comes with a level panel, in the bottom-left corner, and the
// panel's controls (orange buttons, the blue MORE GAMES in its bottom row) all right of it.
void ExpectBannerBesideThePanel(const Picture& picture, const char* name) {
    EXPECT_GT(picture.Share(20, 320, 500, 700, [](Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 0.8) << name;
    // The banner is drawn over whatever it covers: so the strip right of it shows neither
    // the panel's box nor a button reaching in under it. A box running under the banner
    // fills the strip; the dimmed dark car behind it may match the box's colour in places.
    EXPECT_LT(picture.Share(526, 284, 556, 720, PanelBox), 0.3) << name << ": the box runs under the banner";
    EXPECT_LT(picture.Share(526, 284, 556, 720, Orange), 0.01) << name << ": a button runs under the banner";
    EXPECT_GT(picture.Share(800, 597, 1020, 635, ButtonBlue), 0.6) << name << ": MORE GAMES in the box";
}

TEST_F(DesktopTourTest, EscapePausesWithThePanelGrowingIn) {
    const Picture pausing = Shot("pausing"), paused = Shot("paused");
    ASSERT_TRUE(pausing.Loaded() && paused.Loaded());
    EXPECT_GT(paused.Share(830, 148, 990, 178, White), 0.15);        // PAUSED
    EXPECT_GT(paused.Share(770, 262, 830, 280, Orange), 0.5);        // RESUME
    EXPECT_GT(paused.Share(770, 517, 830, 535, Orange), 0.5);        // MAIN MENU
    // The box's right edge: there once open, not yet while it grows from the screen's middle.
    EXPECT_GT(paused.Share(1162, 300, 1168, 420, PanelBox), 0.9);
    EXPECT_LT(pausing.Share(1162, 300, 1168, 420, PanelBox), 0.2);
    ExpectBannerBesideThePanel(paused, "paused");
}

TEST_F(DesktopTourTest, EscapeResumesAndCChangesTheCamera) {
    const Picture camera = Shot("camera");
    ASSERT_TRUE(camera.Loaded());
    EXPECT_LT(camera.Share(830, 148, 990, 178, White), 0.05);        // the pause panel has gone
    const Picture chase = Shot("drive2");
    ASSERT_TRUE(chase.Loaded());
    EXPECT_GT(camera.DifferenceFrom(chase), 10.0);
}

TEST_F(DesktopTourTest, ARewardedAdCoversTheGameWithItsCountdownAndCloseControl) {
    const Picture ad = Shot("rewarded");
    ASSERT_TRUE(ad.Loaded());
    EXPECT_GT(ad.Share(300, 440, 980, 540, White), 0.6);              // the ad's card
    EXPECT_GT(ad.Share(330, 482, 360, 494, [](Color c) { return c.g > c.r + 60; }), 0.8);  // its progress
    EXPECT_LT(ad.Share(0, 0, 1280, 720, Sky), 0.01);                  // nothing of the level shows
    const Picture closed = Shot("adclosed");
    ASSERT_TRUE(closed.Loaded());
    EXPECT_GT(closed.Share(0, 0, 1280, 120, Sky), 0.3);               // the level is back
}

TEST_F(DesktopTourTest, AWreckBurns) {
    const Picture wreck = Shot("wreck");
    ASSERT_TRUE(wreck.Loaded());
    EXPECT_GT(wreck.Share(320, 200, 960, 720, Fiery), 0.01);
    // The ground round the wreck, under the horizon on both sides of the road.
    EXPECT_LT(wreck.Share(0, 200, 300, 420, Sky), 0.05);
    EXPECT_GT(wreck.Share(0, 200, 300, 420, Ground), 0.8);
    EXPECT_GT(wreck.Share(1000, 200, 1280, 300, Ground), 0.8);
}

TEST_F(DesktopTourTest, TheFailedPanelOffersItsVideoSkipBesideTheRectangleBanner) {
    const Picture failed = Shot("failed");
    ASSERT_TRUE(failed.Loaded());
    EXPECT_GT(failed.Share(780, 148, 1040, 178, White), 0.15);       // LEVEL FAILED
    EXPECT_GT(failed.Share(840, 214, 980, 242, White), 0.15);        // why: No Lives
    EXPECT_GT(failed.Share(820, 333, 1100, 350, Orange), 0.5);       // SKIP LEVEL
    EXPECT_GT(failed.Share(722, 306, 798, 334, Yellow), 0.1);        // its VIDEO mark
    EXPECT_GT(failed.Share(760, 425, 1060, 440, Orange), 0.5);       // RESTART
    EXPECT_LT(failed.Share(0, 0, 1280, 585, Sky), 0.01);             // the level is dimmed behind it
    ExpectBannerBesideThePanel(failed, "failed");
}

TEST_F(DesktopTourTest, TheCompletionPanelShowsEveryRowItsVideoOfferAndButtonsBesideTheBanner) {
    const Picture complete = Shot("complete");
    ASSERT_TRUE(complete.Loaded());
    EXPECT_GT(complete.Share(570, 70, 700, 170, PanelBox), 0.8);     // the box round the stars and title
    EXPECT_GT(complete.Share(890, 100, 930, 140, Yellow), 0.5);      // the middle star
    for (int y : {262, 302, 342})                                    // REWARD, TIME and TOTAL with their figures
        EXPECT_GT(complete.Share(700, y, 1100, y + 18, White), 0.03) << y;
    EXPECT_GT(complete.Share(720, 395, 1100, 412, Yellow), 0.1);     // the line that says a video triples it
    EXPECT_GT(complete.Share(712, 440, 788, 466, Yellow), 0.1);      // the button's VIDEO mark
    EXPECT_GT(complete.Share(820, 470, 1100, 480, Orange), 0.5);     // the button
    EXPECT_GT(complete.Share(1045, 548, 1215, 565, Orange), 0.5);    // NEXT
    EXPECT_GT(complete.Share(605, 548, 775, 565, Orange), 0.5);      // MENU
    EXPECT_LT(complete.Share(0, 0, 1280, 585, Sky), 0.01);           // the level is dimmed behind it
    ExpectBannerBesideThePanel(complete, "complete");
}

// The classic edition's run: its own night-asphalt look, not the current menu's blue.
// The white ring the keyboard's focus draws round a control: its four edges, a few pixels
// outside the control's own rect (x0, y0)-(x1, y1).
double RingShare(const Picture& p, int x0, int y0, int x1, int y1) {
    return (p.Share(x0 + 10, y0 - 5, x1 - 10, y0 - 2, White) + p.Share(x0 + 10, y1 + 2, x1 - 10, y1 + 5, White) +
            p.Share(x0 - 5, y0 + 10, x0 - 2, y1 - 10, White) + p.Share(x1 + 2, y0 + 10, x1 + 5, y1 - 10, White)) / 4.0;
}

TEST_F(DesktopTourTest, TheMenuWalkedByKeysRingsTheFocusedButtonOnly) {
    const Picture menu = Shot("menu_keys");
    ASSERT_TRUE(menu.Loaded());
    EXPECT_GT(RingShare(menu, 750, 515, 930, 585), 0.35);  // SETTINGS
    EXPECT_LT(RingShare(menu, 350, 515, 530, 585), 0.1);  // LEVELS
    EXPECT_LT(RingShare(menu, 450, 295, 830, 405), 0.1);  // PLAY, where the focus began
}

TEST_F(DesktopTourTest, TheControlsScreenListsTheBindingsAndTellsWhyAKeyWasRefused) {
    const Picture controls = Shot("controls");
    ASSERT_TRUE(controls.Loaded());
    EXPECT_GT(controls.Share(480, 210, 990, 250, ButtonBlue), 0.5);  // THROTTLE's UP, W, RIGHTTRIGGER
    EXPECT_GT(RingShare(controls, 478, 266, 642, 308), 0.35);         // BRAKE's key, pressed
    EXPECT_GT(controls.Share(440, 540, 840, 562, Yellow), 0.08);      // W is already used for THROTTLE
    EXPECT_GT(controls.Share(660, 578, 960, 632, Orange), 0.5);       // DONE
    const Picture paused = Shot("paused_controls");
    ASSERT_TRUE(paused.Loaded());
    EXPECT_GT(paused.Share(740, 210, 1250, 250, ButtonBlue), 0.5) << "right of the rectangle banner";
    EXPECT_GT(paused.Share(20, 320, 500, 700, [](Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 0.8);
}

TEST_F(DesktopTourTest, TheDesktopHudShowsLivesSpeedBoostAndProgressInsteadOfTheTouchControls) {
    const auto boostBlue = [](Color c) { return c.b > 200 && c.g > 150 && c.r < 120; };
    const Picture hud = Shot("hud");
    ASSERT_TRUE(hud.Loaded());
    EXPECT_GT(hud.Share(30, 665, 190, 695, White), 0.05);        // LIVES 1
    EXPECT_GT(hud.Share(1010, 590, 1250, 630, White), 0.08);     // the speed
    EXPECT_GT(hud.Share(1105, 673, 1245, 687, boostBlue), 0.8);  // a full boost tank
    EXPECT_GT(hud.Share(370, 665, 460, 695, White), 0.05);       // TRACK
    const Picture classic = Shot("classic_hud");
    ASSERT_TRUE(classic.Loaded());
    EXPECT_GT(classic.Share(1105, 673, 1245, 687, boostBlue), 0.8);
    EXPECT_GT(classic.Share(30, 665, 190, 695, White), 0.05);
}

TEST_F(DesktopTourTest, TheClassicPrivacyGateStandsAloneWithItsAcceptButton) {
    const Picture gate = Shot("classic_gate");
    ASSERT_TRUE(gate.Loaded());
    EXPECT_GT(gate.Share(300, 150, 980, 210, RacingRed), 0.7);  // the heading's band
    EXPECT_GT(gate.Share(510, 480, 770, 540, Amber), 0.5);      // ACCEPT
    EXPECT_GT(gate.Share(0, 600, 1280, 720, Dark), 0.95);       // nothing of the home behind it yet
}

TEST_F(DesktopTourTest, TheClassicHomeShowsItsTopBarTitleAndPlayOnAsphalt) {
    const Picture home = Shot("classic_home");
    ASSERT_TRUE(home.Loaded());
    EXPECT_GT(home.Share(470, 345, 810, 455, RacingRed), 0.6);  // PLAY
    EXPECT_GT(home.Share(380, 150, 900, 215, Chalk), 0.15);     // the title
    for (int x : {720, 925, 1115}) EXPECT_GT(home.Share(x, 20, x + 140, 70, RacingRed), 0.5) << x;  // the three top-bar buttons, none greyed
    EXPECT_GT(home.Share(25, 20, 155, 70, Amber), 0.5);         // BACK
    EXPECT_GT(home.Share(0, 100, 1280, 520, Dark), 0.85);
    EXPECT_LT(home.Share(0, 100, 1280, 520, Bluish), 0.02);
}

TEST_F(DesktopTourTest, TheClassicGarageShowsTheCarUnderTheTopBar) {
    const Picture garage = Shot("classic_garage");
    ASSERT_TRUE(garage.Loaded());
    const auto red = [](Color c) { return c.r > 150 && c.g < 70 && c.b < 70; };  // the Rookie's paint
    EXPECT_GT(garage.Share(520, 330, 820, 400, red), 0.5);
    EXPECT_GT(garage.Share(720, 20, 860, 70, RacingRed), 0.5);  // the top bar stays over the garage
    EXPECT_GT(garage.Share(990, 605, 1230, 685, [](Color c) { return c.g > c.r + 60 && c.g > 150; }), 0.6);  // its PLAY
}

TEST_F(DesktopTourTest, TheClassicGaragesPlayPutsUpTheLoadingOverlay) {
    const Picture loading = Shot("classic_loading");
    ASSERT_TRUE(loading.Loaded());
    EXPECT_GT(loading.Share(0, 90, 1280, 102, RacingRed), 0.8);  // the overlay's red stripe
    EXPECT_GT(loading.Share(580, 458, 640, 472, Amber), 0.8);    // the bar, on its way
    EXPECT_LT(loading.Share(720, 20, 860, 70, RacingRed), 0.05);  // the top bar has gone
    EXPECT_LT(loading.Share(600, 340, 820, 455, RacingRed), 0.05);  // no PLAY of the home or garage
}

// The HUD's top bar, pause button and speedometer, as the classic level shows them while driving.
void ExpectClassicHud(const Picture& picture, const char* name) {
    EXPECT_GT(picture.Share(0, 0, 560, 70, Dark), 0.8) << name;           // the top bar
    EXPECT_GT(picture.Share(1195, 12, 1265, 68, Amber), 0.6) << name;     // its pause button
    EXPECT_GT(picture.Share(585, 15, 695, 60, Chalk), 0.1) << name;       // the clock's digits
    EXPECT_GT(picture.Share(495, 600, 785, 700, Dark), 0.6) << name;      // the speedometer's box
    EXPECT_GT(picture.Share(650, 612, 715, 650, Chalk), 0.1) << name;     // "KPH" after the speed
    EXPECT_GT(picture.Share(671, 667, 689, 693, Amber), 0.15) << name;    // the gear
}

TEST_F(DesktopTourTest, TheClassicIntroCountsOverTheCarBeforeTheHudComesUp) {
    const Picture count = Shot("classic_count");
    ASSERT_TRUE(count.Loaded());
    EXPECT_GT(count.Share(595, 130, 690, 250, Yellow), 0.25);  // the count's "3", above the car
    EXPECT_GT(count.Share(0, 0, 1280, 70, SkyOrCloud), 0.9);   // no HUD bar over the sky yet
    EXPECT_LT(count.Share(495, 600, 785, 700, Dark), 0.1);     // nor the speedometer
}

TEST_F(DesktopTourTest, TheClassicHudShowsClockSpeedAndGearWhileTheCarDrives) {
    const Picture drive = Shot("classic_drive");
    ASSERT_TRUE(drive.Loaded());
    ExpectClassicHud(drive, "classic_drive");
    EXPECT_GT(drive.Share(0, 90, 1280, 250, Sky), 0.3);        // the sky above the track
    EXPECT_LT(drive.Share(0, 0, 1280, 720, Yellow), 0.01);     // the count has gone
}

TEST_F(DesktopTourTest, TheClassicPauseCardStandsClearOfTheRectangleBanner) {
    const Picture paused = Shot("classic_paused");
    ASSERT_TRUE(paused.Loaded());
    EXPECT_GT(paused.Share(605, 130, 1155, 190, RacingRed), 0.6);  // PAUSED
    EXPECT_GT(paused.Share(785, 222, 1075, 268, RacingRed), 0.6);  // RESUME, in the focus ring
    EXPECT_GT(paused.Share(780, 370, 1080, 420, Amber), 0.6);      // HOME
    EXPECT_GT(paused.Share(695, 450, 915, 490, RacingRed), 0.5);   // KEYS AND PAD
    EXPECT_GT(paused.Share(20, 320, 500, 700, [](Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 0.8);
}

TEST_F(DesktopTourTest, AClassicFallFreezesTheCarUnderTheSecondLifeNotice) {
    const Picture notice = Shot("classic_second_life");
    ASSERT_TRUE(notice.Loaded());
    EXPECT_GT(notice.Share(480, 170, 800, 200, Amber), 0.3);   // SECOND LIFE!
    EXPECT_GT(notice.Share(450, 233, 830, 252, Chalk), 0.15);  // BACK TO THE LAST CHECKPOINT
    EXPECT_GT(notice.Share(340, 150, 460, 270, Dark), 0.9);    // the notice's box
    ExpectClassicHud(notice, "classic_second_life");           // the run goes on behind it
}

TEST_F(DesktopTourTest, TheClassicContinueOfferCountsDownOverTheDimmedRun) {
    const Picture offer = Shot("classic_continue");
    ASSERT_TRUE(offer.Loaded());
    EXPECT_GT(offer.Share(340, 115, 940, 175, RacingRed), 0.6);  // CONTINUE?
    EXPECT_GT(offer.Share(565, 245, 715, 395, Amber), 0.15);     // the countdown's ring
    EXPECT_GT(offer.Share(620, 290, 660, 345, Chalk), 0.15);     // its number
    EXPECT_GT(offer.Share(465, 420, 815, 490, RacingRed), 0.6);  // WATCH VIDEO
    EXPECT_GT(offer.Share(515, 525, 765, 575, Amber), 0.5);      // NO THANKS
    EXPECT_LT(offer.Share(0, 90, 320, 720, Sky), 0.01);          // the run is dimmed behind it
}

TEST_F(DesktopTourTest, TheClassicCompletePanelShowsTheCashAndItsButtonsBesideTheRectangleBanner) {
    const Picture complete = Shot("classic_complete");
    ASSERT_TRUE(complete.Loaded());
    EXPECT_GT(complete.Share(545, 95, 1215, 155, RacingRed), 0.7);   // LEVEL COMPLETE
    EXPECT_GT(complete.Share(715, 185, 1045, 230, Amber), 0.2);      // +5,000 CASH
    EXPECT_GT(complete.Share(665, 267, 1095, 333, Amber), 0.6);      // the cash video's button
    EXPECT_GT(complete.Share(705, 375, 1055, 445, RacingRed), 0.6);  // NEXT LEVEL
    EXPECT_GT(complete.Share(605, 492, 855, 548, Amber), 0.6);       // RESTART, not under the banner
    EXPECT_GT(complete.Share(905, 492, 1155, 548, Amber), 0.6);      // HOME
    EXPECT_GT(complete.Share(20, 320, 500, 700, [](Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 0.8);
    EXPECT_LT(complete.Share(0, 90, 520, 280, Sky), 0.01);           // the level is dimmed behind it
}

}  // namespace
