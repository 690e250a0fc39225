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
#include "platform/assets/Assets.hpp"
#include "platform/core/Operations.hpp"
#include "scenes/SceneDocuments.hpp"
#include "support/TempFolder.hpp"

namespace rr {
namespace {

// Every operation a control of the document (and what it includes) calls by name, and every
// operation the animator controllers it names call from their events.
void CollectCalls(const nlohmann::json& value, std::set<std::string>& calls);

void CollectAction(const nlohmann::json& action, std::set<std::string>& calls) {
    if (action.is_string()) calls.insert(action.get<std::string>());
    if (action.is_object() && !action.contains("on")) calls.insert(action["call"].get<std::string>());
    if (action.is_array())
        for (const auto& one : action) CollectAction(one, calls);
}

void CollectCalls(const nlohmann::json& value, std::set<std::string>& calls) {
    if (value.is_array())
        for (const auto& item : value) CollectCalls(item, calls);
    if (!value.is_object()) return;
    for (const auto& [key, item] : value.items()) {
        if (key == "onClick" || key == "onValueChanged" || key == "onTurnedOn") CollectAction(item, calls);
        else if (key == "include") CollectCalls(Assets::ReadJsonFile(item.get<std::string>()), calls);
        else if (key == "controller") {
            for (const auto& state : Assets::ReadJsonFile(item.get<std::string>())["states"])
                for (const auto& event : state.value("events", nlohmann::json::array()))
                    calls.insert(event["operation"].get<std::string>());
        } else
            CollectCalls(item, calls);
    }
}

std::set<std::string> CallsOf(const std::string& document) {
    std::set<std::string> calls;
    CollectCalls(Assets::ReadJsonFile(document), calls);
    return calls;
}

class SceneDocumentsTest : public test::LevelRunFixture {
protected:
    void SetUp() override { GameFixture::SetUp(); }
    void ExpectBound(const std::string& document) {
        const std::set<std::string> calls = CallsOf(document);
        EXPECT_FALSE(calls.empty()) << document;
        for (const std::string& call : calls) EXPECT_TRUE(Operations::Has(call)) << document << " calls " << call;
    }
};

TEST_F(SceneDocumentsTest, EveryOperationAControlOrAnimationCallsIsBoundInTheLiveGame) {
    ExpectBound(SceneDocuments::kMainMenu);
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
