#pragma once

#include <string>

#include "audio/MasterSoundManager.hpp"
#include "menus/MainMenuPanel.hpp"
#include "menus/TopBar.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/Button.hpp"
#include "profile/GameManager.hpp"
#include "scenes/ClassicHomeScene.hpp"
#include "scenes/SceneDocuments.hpp"
#include "support/GameFixture.hpp"

namespace rr::test {

// The classic edition booted headless to its home, the privacy question already answered.
class ClassicMenuFixture : public GameFixture {
protected:
    static constexpr int kHome = 1;

    void SetUp() override {
        BeforeBoot();
        BootHome();
    }
    void BeforeBoot() override { PreferenceStore::SetString("PrivacyPolicy", "yes"); }

    BuildTable MakeBuild() override {
        auto home = SceneDocuments::Load("scenes/classic_home.json");
        BuildTable table(3);
        table[0] = {"ClassicBoot", [](Scene&) {}};
        table[kHome] = ClassicHomeScene::MakeBuild(home);
        table[2] = {"ClassicGameplay", [](Scene&) {}};
        return table;
    }

    // A fresh run on the same save file, as after a restart.
    void BootHome() {
        world.reset();
        world = std::make_unique<World>(MakeBuild());
        world->LoadSceneAsync(kHome, LoadMode::Single);
        const int frames = FramesUntil([this] { return MainMenuPanel::Instance != nullptr; });
        ASSERT_GE(frames, 0) << "the classic home did not come up";
        Frame();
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
