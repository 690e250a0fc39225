// The level's panels as a player reads them: every row of a box shows (no label or control
// lies over another), the corner's MORE GAMES stands inside the box it comes with, and the
// buttons that play a video say so.
#include <gtest/gtest.h>

#include <functional>

#include "LevelRunFixture.hpp"
#include "support/BannerClearance.hpp"

namespace rr {
namespace {

using test::BannerClearance;

class LevelPanelsLayoutTest : public test::LevelRunFixture {
protected:
    Rect RectOf(const SceneObject& object) const {
        // Needs an object that has a rectangle on a canvas, as the result is dereferenced
        // directly. One reference screen serves every call, so the rectangles can be compared with
        // each other.
        return *UiLayout::CanvasRect(object, AdsScenario::kReferenceScreen);
    }
    // Shared edges count as inside: with an outer box from 0 to 100, an inner one at 60 with width
    // 40 ends at 100 and still passes.
    static bool Inside(const Rect& inner, const Rect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
               inner.y + inner.h <= outer.y + outer.h;
    }
    // Climbs the parents starting from the object itself, so an object counts as within itself.
    static bool Within(const SceneObject& object, const SceneObject& ancestor) {
        for (const SceneObject* o = &object; o; o = o->Parent())
            if (o == &ancestor) return true;
        return false;
    }
    // "A over B" for each two shown controls of the box that overlap, one not inside the other.
    std::vector<std::string> Overlaps(SceneObject& box) const {
        std::vector<std::string> found;
        const std::vector<SceneObject*> controls = BannerClearance::Controls(box);
        // Starting j at i + 1 visits each pair once and never compares a control with itself: four
        // controls give six pairs.
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const SceneObject &a = *controls[i], &b = *controls[j];
                // A label lying on its own button overlaps it by design of the tree, so parent and
                // descendant are not reported.
                if (Within(a, b) || Within(b, a)) continue;
                if (BannerClearance::Overlap(RectOf(a), RectOf(b))) found.push_back(a.Name() + " over " + b.Name());
            }
        return found;
    }
    // The words of every shown label of `object` and below, one after another.
    static std::string Words(const SceneObject& object) {
        std::string words;
        // Stops at a hidden object without visiting its children, so words that the player cannot
        // see are not returned.
        if (!object.ActiveInHierarchy()) return words;
        // The type needs its rr:: here, because inside the class plain Text names the fixture's
        // helper that reads a label. The added space keeps the words of neighbouring labels apart.
        if (const auto* text = object.GetComponent<rr::Text>()) words += text->text + " ";
        for (size_t i = 0; i < object.ChildCount(); ++i) words += Words(*object.Child(i));
        return words;
    }
    // Parks the car first, so that it does not drive on while the panel is awaited. The wait lasts
    // at most 600 frames, ten seconds at 60 a second, and the further second gives the panel time
    // to settle before it is measured.
    void Complete() {
        ParkCar();
        Run().MissionComplete();
        ASSERT_GE(FramesUntil([this] { return Shown("MissionCompletePanel"); }, 60 * 10), 0);
        Seconds(1.0);
    }
};

TEST_F(LevelPanelsLayoutTest, EveryRowShowsAndMoreGamesStandsInsideTheBox) {
    struct Panel {
        const char* box;
        std::function<void()> reach;
    };
    const std::vector<Panel> panels = {
        {"GameplayCanvas/MissionCompletePanel/Box", [this] { Complete(); }},
        {"GameplayCanvas/MissionFailedPanel/Box",
         [this] {
             Run().MissionFailed(MissionFailReason::TimeUp);
             Seconds(0.5);
         }},
        {"GameplayCanvas/PausePanel/Box",
         [this] {
             Run().Pause();
             Seconds(0.5);
         }},
    };
    for (const Panel& panel : panels) {
        SCOPED_TRACE(panel.box);
        // Loads the level anew for each row, so the panel reached by the row before is gone when
        // this one is measured.
        StartDriving(0);
        panel.reach();
        SceneObject& box = *Find(panel.box);
        EXPECT_EQ(Overlaps(box), std::vector<std::string>{});
        const Rect outline = RectOf(box);
        for (SceneObject* control : BannerClearance::Controls(box))
            EXPECT_TRUE(Inside(RectOf(*control), outline)) << control->Path() << " sticks out of the box";
        SceneObject& moreGames = *Find("MoreGamesButton");
        ASSERT_TRUE(moreGames.ActiveInHierarchy());
        EXPECT_TRUE(Inside(RectOf(moreGames), outline));
        // The list may contain the button itself or its own labels, which naturally overlap it, so
        // both directions of nesting are left out.
        for (SceneObject* control : BannerClearance::Controls(box))
            if (!Within(*control, moreGames) && !Within(moreGames, *control))
                EXPECT_FALSE(BannerClearance::Overlap(RectOf(*control), RectOf(moreGames))) << control->Name();
    }
}

TEST_F(LevelPanelsLayoutTest, TheTotalRowShowsBesideTheTripleRewardBand) {
    StartDriving(0);
    Complete();
    const Rect total = RectOf(*Find("TotalLabel")), figure = RectOf(*Find("MissionRewardTotalReward"));
    const Rect band = RectOf(*Find("TrippleRewardBackground"));
    EXPECT_FALSE(BannerClearance::Overlap(total, band));
    EXPECT_FALSE(BannerClearance::Overlap(figure, band));
    EXPECT_EQ(Text("MissionRewardTotalReward"), "1,500");
}

TEST_F(LevelPanelsLayoutTest, TheButtonsThatPlayAVideoSaySo) {
    StartDriving(0);
    Complete();
    // The button keeps the figure the level puts on it; a mark and a line beside it tell.
    EXPECT_EQ(Text("TrippleRewardAdButtonText"), "4,500");
    // Joins the words of the button and of everything shown below it, so the test does not depend
    // on which child label carries the mark or the line.
    const std::string triple = Words(*Find("TrippleRewardButton"));
    EXPECT_NE(triple.find("VIDEO"), std::string::npos) << triple;
    EXPECT_NE(triple.find("3x"), std::string::npos) << triple;

    StartDriving(0);
    Run().MissionFailed(MissionFailReason::TimeUp);
    Seconds(0.5);
    const std::string skip = Words(*Find("SkipLevelButton"));
    EXPECT_NE(skip.find("SKIP LEVEL"), std::string::npos) << skip;
    EXPECT_NE(skip.find("VIDEO"), std::string::npos) << skip;
}

TEST_F(LevelPanelsLayoutTest, TheVideoLineGoesWithTheButtonOnceTheRewardIsPaid) {
    StartDriving(0);
    Complete();
    // The click comes only after an ad has loaded, since WatchRewarded needs one showing: it earns
    // the reward, closes the ad and runs two frames for the payout to reach the panel.
    RewardedReady();
    ASSERT_TRUE(Click("TrippleRewardButton"));
    WatchRewarded();
    EXPECT_FALSE(Shown("TrippleRewardHint"));
    EXPECT_TRUE(Shown("TrippledRewardText"));
    // Three times the level's reward of 1,500.
    EXPECT_EQ(Text("TrippledRewardText"), "4,500");
}

}  // namespace
}  // namespace rr
