#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../level_run/LevelRunFixture.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/TemplateLibrary.hpp"
#include "scenes/SceneDocuments.hpp"

namespace rr {
namespace {

// The operations a scene's documents name: the calls of its controls (a call "on" an object
// is a method, checked when the document is built) and the events of the animations it
// plays, following the files it includes, uses and plays.
class NamedOperations {
public:
    explicit NamedOperations(const std::string& file) { Read(file); }
    const std::set<std::string>& All() const { return operations_; }

private:
    void Read(const std::string& file) {
        if (files_.insert(file).second) Walk(Assets::ReadJsonFile(file));
    }

    void Walk(const nlohmann::json& json) {
        if (json.is_array())
            for (const auto& item : json) Walk(item);
        if (!json.is_object()) return;
        for (const auto& [key, value] : json.items()) {
            if (key == "onClick" || key == "onTurnedOn" || key == "onValueChanged") AddCalls(value);
            if (key == "operation" && value.is_string()) operations_.insert(value.get<std::string>());
            if ((key == "include" || key == "controller") && value.is_string()) Read(value.get<std::string>());
            if (key == "uses")
                for (const auto& used : value) Read(used.get<std::string>());
            Walk(value);
        }
    }

    void AddCalls(const nlohmann::json& calls) {
        if (calls.is_array()) {
            for (const auto& call : calls) AddCalls(call);
        } else if (calls.is_string()) {
            operations_.insert(calls.get<std::string>());
        } else if (!calls.contains("on")) {
            operations_.insert(calls.at("call").get<std::string>());
        }
    }

    std::set<std::string> files_;
    std::set<std::string> operations_;
};

// The store opens from the menu only: in a level its button stays hidden.
const std::set<std::string> kMenuOnly = {"StorePanel.OpenPanel"};

class GameplaySceneDocumentTest : public test::LevelRunFixture {};

TEST_F(GameplaySceneDocumentTest, EveryOperationItsControlsAndPanelAnimationCallIsBoundInALevel) {
    const std::set<std::string> named = NamedOperations(SceneDocuments::kGameplay).All();
    ASSERT_TRUE(named.count("Gameplay.Pause") && named.count("SettingsPanel.SetTiltControls") && named.count("GameplayPanels.Show") &&
                named.count("RateUsPanel.FillStars"))
        << "the walk missed the document's controls, its included settings panel, its templates or its animation";
    // The menu's bindings stay registered after it goes; only the level's may count.
    Operations::Clear();
    StartLevel(0);
    // The templates' controls call the panel made from them, as a finished level makes it.
    SceneObject* holder = Find("InGamePanels");
    ASSERT_NE(holder, nullptr);
    for (const char* panel : {"TryNewCarPanel", "RateUsPanel"}) {
        const Template* made = TemplateLibrary::Find(panel);
        ASSERT_NE(made, nullptr) << panel << " is not registered";
        world->Instantiate(*made, holder);
    }
    Frame();
    for (const std::string& operation : named)
        if (!kMenuOnly.count(operation)) EXPECT_TRUE(Operations::Has(operation)) << operation << " is not bound in a level";
}

}  // namespace
}  // namespace rr
