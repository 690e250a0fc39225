#pragma once

#include <string>

#include "audio/MasterSoundManager.hpp"
#include "menus/MainMenuPanel.hpp"
#include "menus/TopBar.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/Button.hpp"
#include "profile/GameManager.hpp"
#include "loading/BuildIndex.hpp"
#include "scenes/ClassicBuild.hpp"
#include "support/GameFixture.hpp"

namespace rr::test {

// The classic edition booted headless to its home, the privacy question already answered.
class ClassicMenuFixture : public GameFixture {
protected:
    static constexpr int kHome = BuildIndex::Classic::kHome;
    // The first start's overlay stays up seven seconds; a home not usable by far later is stuck.
    static constexpr int kHomeFrameLimit = 900;

    void SetUp() override {
        BeforeBoot();
        BootHome();
    }
    // The privacy question was answered on an earlier start.
    void BeforeBoot() override { PreferenceStore::SetString("PrivacyPolicy", "yes"); }
    BuildTable MakeBuild() override { return ClassicBuild(); }

    // A fresh run on the same save file, as after a restart: from the boot scene until the
    // loading overlay has gone from the home.
    void BootHome() {
        world.reset();
        world = std::make_unique<World>(MakeBuild());
        world->LoadSceneAsync(BuildIndex::kFirstScene, LoadMode::Single);
        const int frames = FramesUntil(
            [this] {
                const SceneObject* overlay = Find("LoadingsPanel");
                return MainMenuPanel::Instance && overlay && !overlay->ActiveInHierarchy();
            },
            kHomeFrameLimit);
        ASSERT_GE(frames, 0) << "the classic home did not come up";
    }

    // The effects started since the last call, by name.
    std::vector<std::string> Sounds() { return AudioSource::TakeStartedEffects(); }
    MasterSoundManager& Sound() { return *MasterSoundManager::Instance; }
    MainMenuPanel& Menu() { return *MainMenuPanel::Instance; }
    GameManager& Profile() { return *GameManager::Instance; }
    TopBar& Bar() { return *TopBar::Instance; }

    bool Shown(const std::string& name) {
        SceneObject* object = Find(name);
        if (!object) ADD_FAILURE() << "no object named " << name;
        return object && object->ActiveInHierarchy();
    }
    bool Interactable(const std::string& name) {
        SceneObject* object = Find(name);
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        if (!button) ADD_FAILURE() << "no button named " << name;
        return button && button->interactable;
    }
    std::string Current() {
        SceneObject* panel = Profile().CurrentPanel.Get();
        return panel ? panel->Name() : "";
    }
    std::string Previous() {
        SceneObject* panel = Profile().PreviousPanel.Get();
        return panel ? panel->Name() : "";
    }
};

}  // namespace rr::test
