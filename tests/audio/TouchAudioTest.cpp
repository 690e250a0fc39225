/*
 * Drives touches through a ticking world and checks which sound effects start when a finger lifts
 * while an object is selected. A test first makes an object with a name and layer and selects it
 * in the event system, then feeds one frame of touches and compares the effect names started in
 * that frame. Input, the preference store and the list of started effects are static state shared
 * between tests, so the fixture resets them around each test.
 */
#include "audio/TouchAudio.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioTestClips.hpp"
#include "audio/SoundManager.hpp"
#include "platform/core/World.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Input.hpp"

using namespace rr;

namespace {

constexpr double kFrame = 1.0 / 60;

class TouchAudioTest : public ::testing::Test {
protected:
    // The sound manager and its clips are in place before the first tick. Whatever that tick
    // starts is taken and dropped, so a test's first reading holds nothing from the setup.
    TouchAudioTest() {
        PreferenceStore::Open(":memory:");
        PreferenceStore::DeleteAll();
        Input::Reset();
        SoundManager::AddTo(scene.CreateObject("Persistent")).audioClips = test::TestClips();
        world.Tick(kFrame);
        AudioSource::TakeStartedEffects();
    }
    ~TouchAudioTest() override { Input::Reset(); }

    // The layer is set before the object becomes the selection. The reference is returned so that
    // a test can destroy the object later.
    SceneObject& Select(const std::string& name, int layer) {
        SceneObject& o = scene.CreateObject(name);
        o.SetLayer(layer);
        events.SetSelectedObject(&o);
        return o;
    }
    // Touches are set before the tick because the world must see them during that frame. The
    // effects are taken straight after it, so the result belongs to this one frame.
    std::vector<std::string> SoundsAfterAFrame(std::vector<Touch> touches) {
        Input::SetTouches(std::move(touches));
        world.Tick(kFrame);
        return AudioSource::TakeStartedEffects();
    }
    static Touch Finger(int id, TouchPhase phase) { return Touch{id, {100.0f, 100.0f}, {0.0f, 0.0f}, phase}; }

    // Declaration order matters: the scene comes from the world and the event system from the
    // scene, and all three must exist before the constructor body uses them.
    World world;
    Scene& scene = world.CreateScene("persistent");
    EventSystem& events = scene.CreateObject("EventSystem").AddComponent<EventSystem>();
};

struct ClickCase {
    const char* name;
    int layer;
    const char* sound;  // empty: none
};

class Click : public TouchAudioTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(Click, TheSelectedObjectDecidesTheSound) {
    const ClickCase& c = GetParam();
    Select(c.name, c.layer);
    const auto sounds = SoundsAfterAFrame({Finger(0, TouchPhase::Ended)});
    EXPECT_EQ(sounds, std::string(c.sound).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sound});
}

// The same name can give different results by layer: "Play" sounds on the UI layer and is silent
// on layer 0. "PreviousButton" is the exception, sounding on both, and it shares the "NextButton"
// effect.
INSTANTIATE_TEST_SUITE_P(Buttons, Click,
                         ::testing::Values(ClickCase{"SettingsButton", kUiLayer, "ButtonPress"},
                                           ClickCase{"Play", kUiLayer, "PlayBtn"},
                                           ClickCase{"PlayCar", kUiLayer, "PlayAndCar"},
                                           ClickCase{"NextButton", kUiLayer, "NextButton"},
                                           ClickCase{"PreviousButton", kUiLayer, "NextButton"},
                                           ClickCase{"PreviousButton", 0, "NextButton"},
                                           ClickCase{"NextButton", 0, ""},
                                           ClickCase{"Play", 0, ""},
                                           ClickCase{"PlayCar", 0, ""},
                                           ClickCase{"SettingsButton", 0, ""}));

TEST_F(TouchAudioTest, OnlyTheFirstTouchEndingClicks) {
    Select("SettingsButton", kUiLayer);
    EXPECT_TRUE(SoundsAfterAFrame({Finger(0, TouchPhase::Began)}).empty());
    EXPECT_TRUE(SoundsAfterAFrame({Finger(0, TouchPhase::Moved)}).empty());
    // Finger 1 lifts while finger 0 stays down, which must be silent. The next frame swaps the two
    // phases and gives exactly one click.
    EXPECT_TRUE(SoundsAfterAFrame({Finger(0, TouchPhase::Stationary), Finger(1, TouchPhase::Ended)}).empty());
    EXPECT_EQ(SoundsAfterAFrame({Finger(0, TouchPhase::Ended), Finger(1, TouchPhase::Stationary)}),
              std::vector<std::string>{"ButtonPress"});
}

TEST_F(TouchAudioTest, NothingIsPlayedWithoutASelectedObject) {
    SceneObject& gone = Select("SettingsButton", kUiLayer);
    // The selection is never cleared by hand. The object is destroyed while selected and a frame
    // passes, after which a lifted finger must find nothing to sound for.
    world.Destroy(gone);
    world.Tick(kFrame);
    EXPECT_TRUE(SoundsAfterAFrame({Finger(0, TouchPhase::Ended)}).empty());
}

}  // namespace
