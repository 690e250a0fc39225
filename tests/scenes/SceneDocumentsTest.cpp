// The fixed scenes as documents: what their controls call is there in the live game, a
// layout edit in a copy of the data shows without a rebuild, and a broken document stops
// the start with one line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "../level_run/LevelRunFixture.hpp"
#include "../menus/ClassicMenuFixture.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/TemplateLibrary.hpp"
#include "scenes/SceneDocuments.hpp"
#include "support/TempFolder.hpp"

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
// Bound by the persistent scene, which stays loaded under every level.
const std::set<std::string> kPersistent = {"GDPRScript.OpenPrivacyChoices"};

class SceneDocumentsTest : public test::LevelRunFixture {};

TEST_F(SceneDocumentsTest, EveryOperationTheMenusControlsCallIsBoundAtTheMenu) {
    const std::set<std::string> named = NamedOperations(SceneDocuments::kMainMenu).All();
    ASSERT_TRUE(named.count("MainMenu.PlayLevel") && named.count("SettingsPanel.SetTiltControls"))
        << "the walk missed the menu's controls or its included settings panel";
    for (const std::string& operation : named) EXPECT_TRUE(Operations::Has(operation)) << operation << " is not bound at the menu";
}
TEST_F(SceneDocumentsTest, EveryOperationItsControlsAndPanelAnimationCallIsBoundInALevel) {
    const std::set<std::string> named = NamedOperations(SceneDocuments::kGameplay).All();
    ASSERT_TRUE(named.count("Gameplay.Pause") && named.count("SettingsPanel.SetTiltControls") && named.count("GameplayPanels.Show") &&
                named.count("RateUsPanel.FillStars"))
        << "the walk missed the document's controls, its included settings panel, its templates or its animation";
    for (const std::string& operation : kPersistent) EXPECT_TRUE(Operations::Has(operation)) << operation;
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
        if (!kMenuOnly.count(operation) && !kPersistent.count(operation)) EXPECT_TRUE(Operations::Has(operation)) << operation << " is not bound in a level";
}


class ClassicHomeDocumentTest : public test::ClassicMenuFixture {};

TEST_F(ClassicHomeDocumentTest, EveryOperationTheClassicHomesControlsCallIsBoundAtTheHome) {
    const std::set<std::string> named = NamedOperations("scenes/classic_home.json").All();
    ASSERT_TRUE(named.count("TopBar.OpenSettings") && named.count("GameManager.HandleBackButton") &&
                named.count("GarageSelectionPanel.NextCar"))
        << "the walk missed the home's controls or its included garage";
    for (const std::string& operation : named) EXPECT_TRUE(Operations::Has(operation)) << operation << " is not bound at the home";
}

// Runs the real program headless on a copy of the assets, changed by `edit`.
class EditedAssetsTest : public ::testing::Test {
protected:
    test::TempFolder folder;

    std::filesystem::path CopyAssets() {
        const auto copy = folder.Path() / "assets";
        std::filesystem::copy(RAMPRUSH_SOURCE_ASSETS, copy, std::filesystem::copy_options::recursive);
        return copy;
    }
    static void Edit(const std::filesystem::path& file, const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json json = nlohmann::json::parse(std::ifstream(file));
        change(json);
        std::ofstream(file) << json.dump(1);
    }
    int Sim(const std::filesystem::path& assets, const std::string& script) {
        const std::string scriptFile = folder.Write("script.txt", script).string();
        const std::string command = std::string(RAMPRUSH_BINARY) + " sim --prefs :memory: --assets " + assets.string() + " " +
                                    scriptFile + " >" + folder.File("out.txt") + " 2>" + folder.File("err.txt");
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string Out() { return test::TempFolder::Read(folder.File("out.txt")); }
    std::string Err() { return test::TempFolder::Read(folder.File("err.txt")); }
};

nlohmann::json& Child(nlohmann::json& object, const std::string& name) {
    for (auto& child : object["children"])
        if (child.value("name", "") == name) return child;
    throw std::runtime_error("no child " + name);
}

TEST_F(EditedAssetsTest, AMovedAndRelabelledButtonShowsWithoutARebuild) {
    const auto assets = CopyAssets();
    Edit(assets / "scenes/main_menu.json", [](nlohmann::json& menu) {
        nlohmann::json& play = Child(Child(menu["objects"][0], "MainMenuPanel"), "Play");
        play["rect"]["pos"] = {0, 200};
        Child(play, "Text")["components"][0]["text"] = "GO!";
    });
    ASSERT_EQ(Sim(assets, "until 20 scenes [1, 2]\nstate\n"), 0) << Err();
    const auto state = nlohmann::json::parse(Out());
    std::map<std::string, nlohmann::json> byPath, layout;
    for (const auto& object : state["objects"]) byPath[object["path"]] = object;
    for (const auto& object : state["layout"]) layout[object["path"]] = object;
    const auto& play = layout["MenuCanvas/MainMenuPanel/Play"];
    // Centred at 200 above the middle of the 720-high reference screen, 110 high.
    EXPECT_EQ(play["rect"], nlohmann::json({450, 360 + 200 - 55, 380, 110}));
    EXPECT_EQ(byPath["MenuCanvas/MainMenuPanel/Play/Text"]["text"], "GO!");
    EXPECT_EQ(play["calls"], nlohmann::json({"MainMenu.PlayLevel"}));
}

TEST_F(EditedAssetsTest, ABrokenDocumentStopsTheStartWithOneLineNamingFileAndPath) {
    const auto assets = CopyAssets();
    Edit(assets / "scenes/main_menu.json", [](nlohmann::json& menu) {
        Child(Child(menu["objects"][0], "MainMenuPanel"), "Play")["components"][0]["onClick"] = "MainMenu.Fly";
    });
    EXPECT_EQ(Sim(assets, "state\n"), 2);
    const std::string err = Err();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("scenes/main_menu.json: objects[0].children[0].children[2].components[0].onClick: operation "
                       "\"MainMenu.Fly\" is not bound by any component"),
              std::string::npos)
        << err;
}

}  // namespace
}  // namespace rr
