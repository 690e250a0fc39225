/*
 * Runs the classic home in a real World, for tests that click buttons and read labels by object
 * name. The constructor clears the state shared through singletons, then SetUp makes the data
 * folder, registers the component types, calls BeforeBuild, parses the home document and ticks
 * until its scene has loaded. The order matters, because the document includes files from the data
 * folder and its components need their types registered. After that a test drives the scene
 * through Click, Frame and Seconds, and checks it with Shown, Text, LastSound and Cash.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "audio/MasterSoundManager.hpp"
#include "classic_run/AllGameCarsInfo.hpp"
#include "classic_run/AllGameLevelsInfo.hpp"
#include "loading/LoadingPanel.hpp"
#include "menus/GarageSelectionPanel.hpp"
#include "menus/LevelSelectionPanel.hpp"
#include "menus/MainMenuPanel.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/document/DocumentBuilder.hpp"
#include "platform/document/SceneDocument.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiPointer.hpp"
#include "profile/GameManager.hpp"
#include "scenes/ClassicGarageSceneContent.hpp"
#include "scenes/GameComponentTypes.hpp"
#include "support/ClassicDataFolder.hpp"
#include "support/TempFolder.hpp"

namespace rr::test {

// A small classic home around the garage and level list pieces (ui/classic_garage.json,
// ui/classic_showroom.json, ui/classic_levels.json): a main menus panel, the tutorial finger,
// the home's panel record and message dialog, the classic sound manager and the loading panel. The data folder is the game's own, with
// a classic level catalog of `levelCount` levels; the save file is fresh and in memory, and
// a test sets its keys in BeforeBuild.
class ClassicHomeFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    ClassicHomeFixture() {
        EngineState::Current().Reset();
        PreferenceStore::Open(":memory:");
        // Both catalogs are singletons, so they are dropped here; otherwise a test could see the
        // cars and levels of the test before it.
        AllGameCarsInfo::ResetInstance();
        AllGameLevelsInfo::ResetInstance();
        Log::Clear();
    }
    ~ClassicHomeFixture() override {
        // The world goes first, while the engine state its objects may use is still as they left
        // it. Left to the member destructors it would be destroyed after the reset below, and
        // after the data folder, which is declared later.
        world.reset();
        EngineState::Current().Reset();
    }

    void SetUp() override {
        MakeDataFolder();
        GameComponentTypes::Register();
        BeforeBuild();
        auto document = SceneDocument::FromJson(HomeDocument(), "classic home (test)");
        // A scene's build index is its place in this table: the home is 0, and two empty scenes
        // fill places 1 and 2.
        world = std::make_unique<World>(BuildTable{{"ClassicHome", [document](Scene& scene) {
                                                        DocumentBuilder::BuildScene(document, scene);
                                                        MasterSoundManager::AddTo(scene);
                                                        ClassicGarageSceneContent::Build(scene, *document);
                                                    }},
                                                    {"Unused", [](Scene&) {}},
                                                    {"ClassicGameplay", [](Scene&) {}}});
        world->LoadSceneAsync(0, LoadMode::Single);
        // The load finishes over several ticks, so it gets up to 30 frames, half a second of game
        // time, before the test fails.
        for (int i = 0; i < 30 && !world->SceneByBuildIndex(0); ++i) Frame();
        ASSERT_NE(world->SceneByBuildIndex(0), nullptr) << "the classic home did not load";
        Frame();
    }
    // Runs before the world exists, with the preference store already open, so keys set here are
    // in place when the components first read them.
    virtual void BeforeBuild() {}

    void Frame() {
        world->Tick(kFrame);
        Input::BeginFrame();
    }
    void Seconds(double seconds) {
        // The added 0.5 rounds to the nearest frame, since a bare cast would turn 119.99 into 119.
        // Two seconds give 120 frames, 0.1 seconds 6.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) Frame();
    }

    SceneObject* Find(const std::string& name) const { return world->FindObject(name); }
    // A missing object fails the test by itself, so EXPECT_FALSE(Shown(...)) cannot pass on a
    // misspelt name.
    bool Shown(const std::string& name) const {
        SceneObject* object = Find(name);
        if (!object) ADD_FAILURE() << "no object named " << name;
        return object && object->ActiveInHierarchy();
    }
    std::string Text(const std::string& name) const {
        SceneObject* object = Find(name);
        // Qualified because the method Text hides the class of that name here.
        rr::Text* label = object ? object->GetComponent<rr::Text>() : nullptr;
        if (!label) ADD_FAILURE() << "no label named " << name;
        return label ? label->text : "";
    }
    bool Click(const std::string& name) {
        SceneObject* object = Find(name);
        if (!object) {
            ADD_FAILURE() << "no object named " << name << " to click";
            return false;
        }
        const bool clicked = UiPointer::ClickObject(*object);
        Frame();
        return clicked;
    }
    void Call(const std::string& operation) { ASSERT_EQ(Operations::Call(operation).message(), ""); }

    const AllGameCarsInfo& Cars() const { return *AllGameCarsInfo::Instance(); }
    const AllGameLevelsInfo& Levels() const { return *AllGameLevelsInfo::Instance(); }
    GarageSelectionPanel& Garage() const { return *GarageSelectionPanel::Instance; }
    // The effect the classic sound manager played last, or nullopt; ForgetSound clears it.
    std::optional<AudioClipsType> LastSound() const {
        const MasterSoundManager& sound = *MasterSoundManager::Instance;
        const auto& clip = sound.SFXSoundSource->clip;
        // The index in SFXAudios is the AudioClipsType value, so the list must keep the order of
        // the enum.
        for (size_t i = 0; clip && i < sound.SFXAudios.size(); ++i)
            if (sound.SFXAudios[i] == clip) return static_cast<AudioClipsType>(i);
        return std::nullopt;
    }
    void ForgetSound() const { MasterSoundManager::Instance->SFXSoundSource->clip = nullptr; }

    void Own(int car) const { PreferenceStore::SetInt(Cars().CarOwnedKeys[static_cast<size_t>(car)], 1); }
    void SetCash(int cash) const { PreferenceStore::SetInt(GameManager::kCashKey, cash); }
    int Cash() const { return PreferenceStore::GetInt(GameManager::kCashKey, GameManager::kDefaultCash); }

    // SetUp uses this before it calls BeforeBuild, so a test fixture must change it in its
    // constructor; in BeforeBuild it is too late.
    int levelCount = 30;
    std::unique_ptr<World> world;

private:
    // The game's data folder, file by file, with its own classic level catalog.
    void MakeDataFolder() {
        MakeClassicDataFolder(data, levelCount);
        AssetPaths::SetRoot(data.Path());
    }

    static nlohmann::json HomeDocument() {
        return nlohmann::json::parse(R"({
          "uses": ["ui/look.json"],
          "objects": [
            {"name": "HomeCanvas", "style": "canvas", "children": [
              {"name": "MainMenusPanel", "rect": "stretch"},
              {"include": "ui/classic_levels.json"},
              {"include": "ui/classic_garage.json"},
              {"name": "TutFinger", "rect": {"size": [40, 40]}, "components": [{"type": "Image", "sprite": "Finger"}]},
              {"name": "InfoPanel", "rect": "stretch", "active": false, "components": [{"type": "MainInfoPanel"}], "children": [
                {"name": "Heading", "style": "label", "rect": {"size": [400, 60]}},
                {"name": "Paragraph", "style": "label", "rect": {"size": [400, 60]}}
              ]}
            ]},
            {"include": "ui/classic_showroom.json"},
            {"name": "Home", "components": [
              {"type": "MainMenuPanel"}, {"type": "GameManager"}, {"type": "LoadingPanel"}
            ]}
          ]
        })");
    }

    TempFolder data;
};

}  // namespace rr::test
