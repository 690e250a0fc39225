/*
 * Calls the animation events by operation name and checks their effect on the menu button and on
 * the sound source. The fixture builds a bottom left panel with its button hidden and adds the
 * events component to a separate object, so the events have to find the panel themselves. The
 * sound manager is added only by the test that plays effects.
 */
#include "level_run/GameplayAnimationEvents.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/SoundManager.hpp"
#include "menus/BottomLeftPanel.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/sound/AudioClip.hpp"

namespace rr {
namespace {

class GameplayAnimationEventsTest : public ::testing::Test {
protected:
    GameplayAnimationEventsTest() {
        // The members are already built when this body runs. The clear comes before the events
        // component is added, so that nothing it registers is lost.
        Operations::Clear();
        AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
        // Dropping the cache after setting the root keeps assets loaded under another root from
        // being reused.
        Assets::ClearCache();
        panel.MoreGamesButton = &moreGames;
        moreGames.SetActive(false);
        scene.CreateObject("Panels").AddComponent<GameplayAnimationEvents>();
        world.Tick(1.0 / 60.0);
    }

    // Declaration order matters: the scene needs the world, and the panel and button need the
    // bottom left object.
    World world;
    Scene& scene = world.CreateScene("gameplay");
    SceneObject& bottomLeft = scene.CreateObject("BottomLeftPanel");
    BottomLeftPanel& panel = bottomLeft.AddComponent<BottomLeftPanel>();
    SceneObject& moreGames = bottomLeft.CreateChild("MoreGamesButton");
};

TEST_F(GameplayAnimationEventsTest, TheInLevelPanelsBringTheMoreGamesButtonAndThePauseTakesItAway) {
    for (const char* opening : {"OnPausePanelOpen", "OnMissionCompletePanelOpen", "OnFailPanelOpen"}) {
        // Hidden again on each pass, so that each event has to show the button itself.
        moreGames.SetActive(false);
        ASSERT_EQ(Operations::Call(std::string("GameplayAnimationEvents.") + opening).message(), "");
        EXPECT_TRUE(moreGames.ActiveSelf()) << opening;
    }
    // The button is still on from the last opening event, so this call has something to take away.
    ASSERT_EQ(Operations::Call("GameplayAnimationEvents.OnPausePanelClose").message(), "");
    EXPECT_FALSE(moreGames.ActiveSelf());
}

TEST_F(GameplayAnimationEventsTest, AnEventPlaysTheSoundItNamesAndIgnoresANumberThatNamesNone) {
    SoundManager& sound = SoundManager::AddTo(scene);
    world.Tick(1.0 / 60.0);
    ASSERT_EQ(Operations::Call("GameplayAnimationEvents.PlaySFX", {static_cast<int>(AudioClipType::Blast)}).message(), "");
    ASSERT_TRUE(sound.SFXSource->clip);
    EXPECT_EQ(sound.SFXSource->clip->Name(), "Blast");
    // An unknown number is not an error: the call returns an empty message and the source keeps
    // the clip it had.
    ASSERT_EQ(Operations::Call("GameplayAnimationEvents.PlaySFX", {999}).message(), "");
    EXPECT_EQ(sound.SFXSource->clip->Name(), "Blast");
}

}  // namespace
}  // namespace rr
