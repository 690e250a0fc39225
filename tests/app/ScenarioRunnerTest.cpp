// The scenario runner in-process, on a small build of its own: a menu with a button, a
// toggle, a slider, a label and a fill image.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GameSession.hpp"
#include "app/ScenarioRunner.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "platform/vehicle_kit/CarTemplate.hpp"
#include "platform/vehicle_kit/VehicleSceneManager.hpp"
#include "platform/core/Operations.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"

using namespace rr;

namespace {

// Counts presses, and remembers whether the frame after a press saw an ended touch.
struct PressCounter : Component {
    // Lets the tests reach the component that the scene builder made. It is set on creation and
    // cleared on destruction, but only by the object it points to, so an older counter that goes
    // later cannot wipe out a newer one's entry.
    static inline PressCounter* Instance = nullptr;
    int presses = 0;
    // Goes up by one for each frame in which the first touch is in its Ended phase, so it measures
    // how long a simulated click stays visible to game code.
    int endedTouchFrames = 0;
    void Press() { ++presses; }

protected:
    void OnCreated() override {
        Instance = this;
        // Under this name the method can be reached both by a script's `call` line and by the Play
        // button, whose listener is made from the same name.
        Operations::Bind("PressCounter.Press", this, &PressCounter::Press);
    }
    void OnDestroyed() override {
        if (Instance == this) Instance = nullptr;
    }
    void OnFrame() override {
        if (Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Ended) ++endedTouchFrames;
    }
};

// Adds the RectTransform first and leaves the caller to add the actual widget component to the
// returned object.
SceneObject& Widget(SceneObject& parent, const std::string& name) {
    SceneObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>();
    return o;
}

// Counts the player's car driving into its trigger volume.
struct FinishLine : Component {
    // Being static, the count outlives the scene and the test, so a test that uses it has to set
    // it to 0 first.
    static inline int entries = 0;

protected:
    void OnTriggerEntered(SceneObject& other) override {
        if (other.CompareTag("Player")) ++entries;
    }
};

// A flat road with the player's car on it and a finish volume far ahead.
void BuildTrack(Scene& scene) {
    SceneObject& ground = scene.CreateObject("Ground");
    // The box is 1 high and centred at -0.5, so the road surface lies at y = 0.
    ground.SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>(glm::vec3(400, 1, 400));
    SceneObject& finish = scene.CreateObject("FinishVolume");
    finish.SetTag("Finish");
    // Centred at y = 1 and 4 high, the volume reaches from -1 to 3 across the road surface, and it
    // is 20 wide.
    finish.SetPosition({0, 1, -150});
    finish.AddComponent<BoxCollider>(glm::vec3(20, 4, 2)).isTrigger = true;
    finish.AddComponent<FinishLine>();
    SceneObject& spawner = scene.CreateObject("Spawner");
    // The car is spawned from OnStart rather than by the builder function itself, so the scene
    // needs to run before there is a player vehicle.
    struct Spawn : Component {
        void OnStart() override {
            auto car = CarTemplate::LoadAt(std::string(RAMPRUSH_SOURCE_ASSETS) + "/cars/example_car.json");
            // The car starts 5 cm above the road. glm::quat takes w first, so 1, 0, 0, 0 means no
            // rotation.
            VehicleSceneManager::SpawnPlayerVehicle(car, {0, 0.05f, 0}, glm::quat(1, 0, 0, 0));
        }
    };
    spawner.AddComponent<Spawn>();
}

// The position in the returned table is the scene's number: the menu is 0, which `state` shows as
// scenes [0], and the track is 1, which the driving test loads.
BuildTable MenuBuild() {
    SceneBuild menu{"Menu", [](Scene& scene) {
                        SceneObject& canvas = scene.CreateObject("Canvas");
                        canvas.AddComponent<Canvas>();
                        canvas.AddComponent<EventSystem>();
                        // Added before the Play button, whose listener refers to the operation
                        // this component binds when it is created.
                        canvas.AddComponent<PressCounter>();
                        Widget(canvas, "Play").AddComponent<Button>().AddListener(
                            Operations::Binding("PressCounter.Press"));
                        // Present and active but not interactable, for the test that a click on
                        // such a button is refused.
                        Widget(canvas, "Locked").AddComponent<Button>().interactable = false;
                        Widget(canvas, "Sound").AddComponent<Toggle>();
                        Widget(canvas, "Music").AddComponent<Slider>();
                        Widget(canvas, "cashText").AddComponent<Text>().text = "2,500";
                        Widget(canvas, "timerFill").AddComponent<Image>().SetFillAmount(0.25f);
                    },
                    2};
    return {menu, SceneBuild{"Track", BuildTrack, 2}};
}

class ScenarioRunnerTest : public ::testing::Test {
protected:
    // Input is global state, so it is reset both before and after each test. Prepare is checked
    // with EXPECT because gtest's ASSERT macros cannot be used in a constructor. It gets the
    // session ready without booting it; the first script command other than `pref` does that.
    ScenarioRunnerTest() {
        Input::Reset();
        std::string error;
        EXPECT_TRUE(session.Prepare(error)) << error;
    }
    ~ScenarioRunnerTest() override { Input::Reset(); }

    // Runs the script; returns the exit code and keeps the `state` lines.
    int Run(const std::string& script) {
        std::istringstream in(script);
        // Each call sees only its own output, and its line numbers start again at 1. The session
        // carries on, though: scenes, clock and preferences stay as the previous Run left them, so
        // a test can go on in steps.
        out.str("");
        err.str("");
        return runner.Run(in);
    }
    // Takes the last printed line. When a script holds several `state` commands, this is the
    // newest; when nothing was printed, parsing the empty text throws.
    nlohmann::json LastState() const {
        std::istringstream lines(out.str());
        std::string line, last;
        while (std::getline(lines, line)) last = line;
        return nlohmann::json::parse(last);
    }
    // Gives the first object of that name, or JSON null when there is none. Indexing that null
    // yields null again, so a missing object shows up as a failed comparison and not as a crash.
    static nlohmann::json Object(const nlohmann::json& state, const std::string& name) {
        for (const auto& o : state["objects"])
            if (o["name"] == name) return o;
        return nullptr;
    }

    GameSession session{SessionOptions{"", std::string(":memory:"), std::string(RAMPRUSH_SOURCE_ASSETS), MenuBuild, true}};
    std::ostringstream out, err;
    // Must stay below session, out and err: members are initialised in the order they are
    // declared, and the runner is built from those three.
    ScenarioRunner runner{session, out, err};
};

TEST_F(ScenarioRunnerTest, ClickPressesTheButtonSelectsItAndTheFrameSeesTheTouch) {
    // The short wait boots the session and lets the menu start before anything is clicked.
    ASSERT_EQ(Run("wait 0.1\nclick Play\n"), 0) << err.str();
    EXPECT_EQ(PressCounter::Instance->presses, 1);
    EXPECT_EQ(PressCounter::Instance->endedTouchFrames, 1);
    EXPECT_EQ(EventSystem::Instance->SelectedObject()->Name(), "Play");
    // Three further frames must leave the count at 1: the ended touch was there for the click's
    // frame only.
    ASSERT_EQ(Run("frames 3\n"), 0);
    EXPECT_EQ(PressCounter::Instance->endedTouchFrames, 1) << "the touch lasts one frame";
}

TEST_F(ScenarioRunnerTest, WidgetsThatCannotBePressedAreErrors) {
    EXPECT_EQ(Run("wait 0.1\nclick Locked\n"), ScenarioRunner::kLineFailed);
    EXPECT_NE(err.str().find("line 2: button \"Locked\" is not active and interactable"), std::string::npos) << err.str();
    // Play exists, but as a button. `toggle` looks for a toggle of that name, so the error says
    // there is none.
    EXPECT_EQ(Run("toggle Play on\n"), ScenarioRunner::kLineFailed);
    EXPECT_NE(err.str().find("no toggle named \"Play\""), std::string::npos) << err.str();
}

TEST_F(ScenarioRunnerTest, StateShowsWidgetFieldsScenesAndTime) {
    ASSERT_EQ(Run("wait 0.1\ntoggle Sound on\nslider Music 0.4\nstate\n"), 0) << err.str();
    nlohmann::json state = LastState();
    EXPECT_EQ(state["t"], 0.1);
    EXPECT_EQ(state["scenes"], nlohmann::json::array({0}));
    EXPECT_EQ(state["activeScene"], 0);
    EXPECT_EQ(Object(state, "cashText")["text"], "2,500");
    EXPECT_EQ(Object(state, "cashText")["path"], "Canvas/cashText");
    // 0.25 is exact in binary, so it reads back unchanged. The slider's 0.4 is not: as a float
    // widened to double it would be about 0.400000006, so the state has to carry the short
    // decimal.
    EXPECT_EQ(Object(state, "timerFill")["fill"], 0.25);
    EXPECT_EQ(Object(state, "Sound")["isOn"], true);
    EXPECT_EQ(Object(state, "Music")["value"], 0.4);
    EXPECT_EQ(Object(state, "Locked")["interactable"], false);
    EXPECT_EQ(Object(state, "Play")["active"], true);
}

TEST_F(ScenarioRunnerTest, PrefLinesBeforeTheFirstOtherCommandRunBeforeStartUp) {
    // A script of `pref` lines alone writes to the store but does not boot the session, so
    // start-up code will find values that were set beforehand.
    ASSERT_EQ(Run("pref int cash 7\n"), 0);
    EXPECT_FALSE(session.Booted());
    EXPECT_EQ(PreferenceStore::GetInt("cash"), 7);
    // `wait` is the first command that is not `pref`, so it boots the session; only then does the
    // counter's operation exist for `call`. The last line would fail with an unknown button, so a
    // result of 0 shows that `quit` ended the script before it.
    ASSERT_EQ(Run("wait 0.1\ncall PressCounter.Press\nquit\nclick Nowhere\n"), 0) << "quit ends the script";
    EXPECT_TRUE(session.Booted());
    EXPECT_EQ(PressCounter::Instance->presses, 1);
}

TEST_F(ScenarioRunnerTest, ExpectChecksAStateFieldAndSaysWhatItFound) {
    // A path picks an entry of `objects` by its name, although `state` prints them as a list. The
    // value after the path is JSON, so texts need quotes, and `has` looks for an element inside a
    // list.
    ASSERT_EQ(Run("wait 0.1\n"
                  "expect scenes [0]\n"
                  "expect objects.cashText.text \"2,500\"\n"
                  "expect objects.timerFill.fill 0.25\n"
                  "expect objects.Play.active true\n"
                  "expect objects has {\"name\": \"Sound\", \"path\": \"Canvas/Sound\", \"scene\": 0, \"active\": true,"
                  " \"interactable\": true, \"isOn\": false}\n"),
              0)
        << err.str();
    struct Case {
        std::string line;
        std::string error;
    };
    // The four ways to fail: a different value, a path that leads nowhere, a list without the
    // element, and a value that is not JSON. Each runs on the same booted session, since a failed
    // line does not harm it.
    const std::vector<Case> cases = {
        {"expect objects.cashText.text \"3,000\"", "expected objects.cashText.text to be \"3,000\", got \"2,500\""},
        {"expect prefs.cash 5", "expect prefs.cash: no cash in prefs"},
        {"expect scenes has 4", "expected scenes to have 4, got [0]"},
        {"expect scenes lots", "expect needs a JSON value after scenes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.line + "\n"), ScenarioRunner::kLineFailed) << c.line;
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
    }
}

TEST_F(ScenarioRunnerTest, UntilRunsFramesTillAFieldHoldsAndFailsAtItsLimit) {
    // The clock stands at 0.1 after the wait, and `until` then runs frames up to t = 0.25, well
    // inside its limit of 1 second.
    ASSERT_EQ(Run("wait 0.1\nuntil 1 t 0.25\nexpect t 0.25\n"), 0) << err.str();
    // Both conditions hold at the start, so even a limit of 0 succeeds and the clock stays at
    // 0.25.
    ASSERT_EQ(Run("until 0 t 0.25\nuntil 5 scenes has 0\nexpect t 0.25\n"), 0) << "a field that holds runs no frame";
    // A vain wait uses up its whole limit: the clock goes from 0.25 to 0.75, which the next
    // `expect` confirms. The error wraps the message the same check would have given as an
    // `expect`.
    EXPECT_EQ(Run("until 0.5 prefs.cash 9\n"), ScenarioRunner::kLineFailed);
    EXPECT_EQ(err.str(), "line 1: waited 0.5 s in vain: expect prefs.cash: no cash in prefs\n");
    ASSERT_EQ(Run("expect t 0.75\n"), 0) << "it ran out its seconds: " << err.str();
    EXPECT_EQ(Run("until 0.2 objects.cashText.text \"3,000\"\n"), ScenarioRunner::kLineFailed);
    EXPECT_EQ(err.str(), "line 1: waited 0.2 s in vain: expected objects.cashText.text to be \"3,000\", got \"2,500\"\n");
    EXPECT_EQ(Run("until soon t 1\n"), ScenarioRunner::kLineFailed);
    EXPECT_NE(err.str().find("usage: until SECONDS PATH [has] VALUE"), std::string::npos) << err.str();
}

TEST_F(ScenarioRunnerTest, ExpectLeavesSoundsAndLogForTheNextState) {
    // The failing call is on purpose; it comes before the log line the test follows.
    ASSERT_EQ(Run("wait 0.1\ncall PressCounter.Missing\n"), ScenarioRunner::kLineFailed);
    Log::Info("a line to keep");
    // `expect` can read the new log line without using it up. The first `state` then reports it
    // and starts a new span, so the second one, which LastState reads, has an empty log.
    ASSERT_EQ(Run("expect log has \"a line to keep\"\nstate\nstate\n"), 0) << err.str();
    EXPECT_EQ(LastState()["log"], nlohmann::json::array()) << "the first state took it";
}

// A damaged save or a data file may hold bytes that are not UTF-8; what the runner prints
// stays valid JSON, with each bad byte shown as U+FFFD.
TEST_F(ScenarioRunnerTest, TextThatIsNotUtf8StillGivesValidJson) {
    // These three bytes are U+FFFD written in UTF-8, the replacement expected for the single byte
    // 0xFF, which never occurs in valid UTF-8.
    const std::string shown = "Ann\xef\xbf\xbd Lee";
    ASSERT_EQ(Run("pref string name \"Ann\xff Lee\"\nwait 0.1\n"), 0) << err.str();
    // 0xC3 announces a two-byte character, but the bracket after it cannot be a second byte, so
    // the sequence is broken in the middle.
    Log::Error("levels/L1.json: unknown value \"\xc3(\"");
    ASSERT_EQ(Run("expect prefs.name \"" + shown + "\"\nuntil 1 prefs.name \"" + shown + "\"\nstate\n"), 0)
        << err.str();
    // nlohmann's parser rejects text that is not UTF-8, so getting a state back at all shows that
    // the bad bytes were replaced before printing.
    const nlohmann::json state = LastState();
    EXPECT_EQ(state["prefs"]["name"], shown);
    EXPECT_NE(state["log"].dump().find("unknown value"), std::string::npos) << state["log"];
    EXPECT_EQ(Run("expect prefs.name \"Bob\"\n"), ScenarioRunner::kLineFailed);
    EXPECT_NE(err.str().find("got \"" + shown + "\""), std::string::npos) << err.str();
}

// `expect` and `until` make only the field their path starts in; it is the one `state` shows.
TEST_F(ScenarioRunnerTest, EachFieldAloneIsTheOneTheWholeStateHolds) {
    ASSERT_EQ(Run("pref int cash 7\npref string name \"Ann\"\nwait 0.1\ntoggle Sound on\n"), 0) << err.str();
    Log::Info("a line for the log");
    // The same starting point goes to the whole report and to each single field, so fields that
    // tell what happened since the last `state`, such as the log, cover the same span and can be
    // compared.
    StateReport::SinceLast since;
    World& world = *session.GetWorld();
    const nlohmann::ordered_json whole = StateReport::Make(world, session.Seconds(), since);
    std::vector<std::string> names;
    for (const auto& [name, value] : whole.items()) {
        names.push_back(name);
        const auto alone = StateReport::Field(world, session.Seconds(), since, name);
        // ASSERT, since the next line dereferences the result, and that is empty for a name the
        // report does not know.
        ASSERT_TRUE(alone) << name;
        EXPECT_EQ(*alone, value) << name;
    }
    // Checks order as well as content, because the whole state was made as ordered JSON.
    EXPECT_EQ(names, StateReport::FieldNames());
    EXPECT_FALSE(StateReport::Field(world, session.Seconds(), since, "nothing"));
    EXPECT_EQ(whole["prefs"]["cash"], 7);
    // A path may start with an unknown field. That counts as not holding yet, so `until` waits out
    // its limit and then names the missing part.
    EXPECT_EQ(Run("until 0.1 nothing.at.all 1\n"), ScenarioRunner::kLineFailed);
    EXPECT_EQ(err.str(), "line 1: waited 0.1 s in vain: expect nothing.at.all: no nothing\n");
}

TEST_F(ScenarioRunnerTest, AdsCommandsSteerTheSimulatedNetwork) {
    ASSERT_EQ(Run("ads nofill\nads fill\n"), 0) << err.str();
    // The fill commands only set how the network will answer. Closing needs a full-screen ad on
    // show, and nothing here has opened one.
    EXPECT_EQ(Run("ads close\n"), ScenarioRunner::kLineFailed);
    EXPECT_NE(err.str().find("no full-screen ad is showing"), std::string::npos) << err.str();
    EXPECT_EQ(Run("ads later\n"), ScenarioRunner::kLineFailed);
    EXPECT_NE(err.str().find("ads takes fill, nofill, earn or close"), std::string::npos) << err.str();
}

TEST_F(ScenarioRunnerTest, DriveHoldsInputsOnThePlayersCarAndEnterReachesATrigger) {
    FinishLine::entries = 0;
    // A session that has booted is needed before its world can be asked for the track.
    ASSERT_EQ(Run("wait 0.1\ncall PressCounter.Press\n"), 0) << err.str();
    // Loads the track in place of the menu. The load is asynchronous, so the half second of
    // waiting in the next script gives it frames to finish and the spawner frames to make the car.
    session.GetWorld()->LoadSceneAsync(1, LoadMode::Single);
    // The driving inputs stay on after the `drive` line. That is why they act during the wait, and
    // would act in later Run calls too, until another `drive` replaces them.
    ASSERT_EQ(Run("wait 0.5\ndrive 1 0 0\nwait 3\n"), 0) << err.str();
    CarController* car = VehicleSceneManager::ActivePlayerVehicle();
    ASSERT_NE(car, nullptr);
    EXPECT_GT(car->speed, 20.0f) << "three seconds of full throttle";
    // Kept as a number because the speed itself goes on changing. One second on the brake must
    // take more than 15 off it.
    const float cruising = car->speed;
    ASSERT_EQ(Run("drive 0 1 0\nwait 1\n"), 0) << err.str();
    EXPECT_LT(car->speed, cruising - 15.0f) << "the brake is held from the second drive on";
    // The driving so far has not touched the finish, so the one entry counted below comes from
    // `enter` alone.
    EXPECT_EQ(FinishLine::entries, 0);
    ASSERT_EQ(Run("enter Finish\n"), 0) << err.str();
    EXPECT_EQ(FinishLine::entries, 1);
    // The tag exists nowhere on this track, which gives a different error from the one for having
    // no car.
    EXPECT_EQ(Run("enter Hurdle\n"), ScenarioRunner::kLineFailed);
    EXPECT_NE(err.str().find("no trigger volume tagged \"Hurdle\""), std::string::npos) << err.str();
}

TEST_F(ScenarioRunnerTest, AFaceCanAddItsOwnCommands) {
    std::vector<std::string> shots;
    // A command returns its error text, and an empty string means success; the runner puts the
    // line number in front. The list is captured by reference, which works because no script runs
    // after this test's body ends.
    EXPECT_TRUE(runner.AddCommand("shot", [&](const std::vector<ScriptWord>& args) -> std::string {
        if (args.size() != 1) return "usage: shot NAME";
        shots.push_back(args[0].text);
        return {};
    }));
    // A name the runner already has is refused, so the built-in `wait` cannot be replaced.
    EXPECT_FALSE(runner.AddCommand("wait", [](const std::vector<ScriptWord>&) { return std::string(); }));
    ASSERT_EQ(Run("wait 0.1\nshot menu\n"), 0) << err.str();
    EXPECT_EQ(shots, std::vector<std::string>{"menu"});
    EXPECT_EQ(Run("shot\n"), ScenarioRunner::kLineFailed);
    EXPECT_NE(err.str().find("line 1: usage: shot NAME"), std::string::npos) << err.str();
}

TEST_F(ScenarioRunnerTest, CommandsWithoutASubjectYetSaySo) {
    // The menu scene has no vehicle, so both commands find nothing to act on.
    EXPECT_EQ(Run("drive 1 0 0\n"), ScenarioRunner::kLineFailed);
    EXPECT_NE(err.str().find("no player car"), std::string::npos);
    EXPECT_EQ(Run("enter Finish\n"), ScenarioRunner::kLineFailed);
    EXPECT_NE(err.str().find("no player car"), std::string::npos);
    // There is still no car, yet the complaint is about the number: the arguments are checked
    // before the car is looked for.
    EXPECT_EQ(Run("drive 1 0 fast\n"), ScenarioRunner::kLineFailed);
    EXPECT_NE(err.str().find("drive takes numbers"), std::string::npos);
}

}  // namespace
