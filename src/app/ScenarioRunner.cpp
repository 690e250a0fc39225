/*
 * Turns script text into actions on a game session. The read loop hands each line to the
 * dispatcher, which splits it and looks its first word up among the built-in handlers, then among
 * the added commands. A handler returns an empty string on success, or the message that ends the
 * run. Waiting, clicking, key and pad lines ask the session for frames, while lines such as
 * `drive` only change something that later frames play out. The game is booted by the first line
 * that needs it; `held_` and `since_` carry state from one line to the next.
 */
#include "app/ScenarioRunner.hpp"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "ads/AdsScenario.hpp"
#include "app/DesktopFace.hpp"
#include "app/ScenarioWidgets.hpp"
#include "desktop/DesktopInput.hpp"
#include "platform/ui/Gamepads.hpp"
#include "platform/ui/Input.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "platform/vehicle_kit/VehicleSceneManager.hpp"
#include "app/StateReport.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace rr {
namespace {

// Empty when the count fits, otherwise the usage text, so a handler can test and return it in a
// single `if`.
std::string ArgCount(const std::vector<ScriptWord>& args, size_t count, const char* usage) {
    if (args.size() != count) return std::string("usage: ") + usage;
    return {};
}

// "down" or "up" after a key or button, or nothing for a press of one frame.
std::optional<std::optional<bool>> Hold(const std::vector<ScriptWord>& args, size_t at) {
    // The outer optional says whether the words were valid, the inner one whether a hold was asked
    // for. With `at` 1, `W` gives an empty inner value (a tap), `W down` gives true, `W up` false,
    // and `W left` gives no outer value.
    if (args.size() == at) return std::optional<bool>{};
    if (args.size() != at + 1 || (args[at].text != "down" && args[at].text != "up")) return std::nullopt;
    return std::optional<bool>(args[at].text == "down");
}

}  // namespace

// Defined here because the header only forward-declares DesktopInput, and deleting `ownInput_`
// needs the complete type.
ScenarioRunner::~ScenarioRunner() = default;

// `ownInput_` is declared before `input_` in the class, so it is already built when its pointer is
// taken. `input_` does not own what it points to; UseInput may aim it at another input, which must
// then outlive its use here.
ScenarioRunner::ScenarioRunner(GameSession& session, std::ostream& out, std::ostream& err)
    : session_(session), out_(out), err_(err), ownInput_(std::make_unique<DesktopInput>()), input_(ownInput_.get()) {
    ownInput_->escapePresses = DesktopFace::EscapePresses();
    // The player's car may be replaced (a new level); held inputs follow the current one.
    session_.SetEveryFrame([this] {
        // Before the first successful `drive` nothing is held, and the car's inputs are left
        // alone.
        if (!held_) return;
        if (CarController* car = VehicleSceneManager::ActivePlayerVehicle()) car->HoldInputs(*held_);
    });
    // `quit`, `expect` and `until` are not in this table, because RunLine handles them itself. A
    // name added here is closed to AddCommand without further work, while those three are listed
    // there by hand.
    commands_ = {
        {"wait", &ScenarioRunner::Wait},     {"frames", &ScenarioRunner::Frames},
        {"click", &ScenarioRunner::Click},   {"slider", &ScenarioRunner::Slider},
        {"toggle", &ScenarioRunner::Toggle}, {"drive", &ScenarioRunner::Drive},
        {"call", &ScenarioRunner::Call},     {"enter", &ScenarioRunner::Enter},
        {"teleport", &ScenarioRunner::Teleport}, {"key", &ScenarioRunner::Key},
        {"pad", &ScenarioRunner::Pad},
        {"ads", &ScenarioRunner::Ads},       {"pref", &ScenarioRunner::Pref},
        {"state", &ScenarioRunner::State},
    };
}

int ScenarioRunner::Run(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        // Blank lines are counted too, so the number in an error is the line's place in the
        // script, starting from 1.
        ++number;
        // getline cuts at the line feed only, so a script with Windows line endings would keep a
        // carriage return at the end of each line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        bool quit = false;
        const std::string error = RunLine(line, quit);
        if (!error.empty()) {
            err_ << "line " << number << ": " << error << "\n";
            return kLineFailed;
        }
        if (quit) break;
    }
    return kOk;
}

std::string ScenarioRunner::RunLine(const std::string& line, bool& quit) {
    std::string error;
    std::vector<ScriptWord> words = ScriptLine::Split(line, error);
    if (!error.empty()) return error;
    // A line that splits into no words succeeds, and does so before anything can boot the game.
    if (words.empty()) return {};
    const std::string command = words.front().text;
    words.erase(words.begin());
    if (command == "quit") {
        quit = true;
        // `quit` is set even when extra words make the line fail. Run looks at the error first, so
        // `quit now` ends with kLineFailed, not kOk.
        return words.empty() ? "" : "usage: quit";
    }
    // Both get the raw line instead of the split words: what they compare with is JSON, whose
    // quotes and spaces have to reach the JSON parser unchanged.
    if (command == "expect" || command == "until") {
        EnsureBooted();
        return command == "expect" ? Expect(line) : Until(line);
    }
    auto it = commands_.find(command);
    if (it == commands_.end()) {
        auto extra = extras_.find(command);
        // Refused before the boot, so a mistyped first command does not start the game.
        if (extra == extras_.end()) return "unknown command \"" + command + "\"";
        EnsureBooted();
        return extra->second(words);
    }
    // Preferences may be set before the game starts; anything else starts it.
    if (command != "pref") EnsureBooted();
    // Handlers use the session's world without testing it and rely on the boot above. `pref`, the
    // one that may run without it, touches only the preference store.
    return (this->*(it->second))(words);
}

// False means the name belongs to a built-in command and nothing was added. Adding an extra name a
// second time replaces the earlier command.
bool ScenarioRunner::AddCommand(const std::string& name, Extra command) {
    if (commands_.count(name) || name == "quit" || name == "expect" || name == "until") return false;
    extras_[name] = std::move(command);
    return true;
}

void ScenarioRunner::EnsureBooted() {
    // Called ahead of each command that needs the game; once the session is booted it does
    // nothing.
    if (!session_.Booted()) session_.Boot();
}

std::string ScenarioRunner::Wait(const Args& args) {
    if (auto e = ArgCount(args, 1, "wait SECONDS"); !e.empty()) return e;
    auto seconds = ScriptLine::ParseNumber(args[0].text);
    if (!seconds || *seconds < 0) return "wait needs a number of seconds, got \"" + args[0].text + "\"";
    // Time is rounded to the nearest whole frame of 1/60 s: 0.5 gives 30 frames, 0.01 (0.6 of a
    // frame) gives 1, and 0.005 (0.3 of a frame) gives none.
    session_.Frames(std::lround(*seconds / GameSession::kFrameSeconds));
    return {};
}

std::string ScenarioRunner::Frames(const Args& args) {
    if (auto e = ArgCount(args, 1, "frames N"); !e.empty()) return e;
    auto count = ScriptLine::ParseInt(args[0].text);
    if (!count || *count < 0) return "frames needs a whole number, got \"" + args[0].text + "\"";
    session_.Frames(*count);
    return {};
}

std::string ScenarioRunner::Click(const Args& args) {
    if (auto e = ArgCount(args, 1, "click NAME"); !e.empty()) return e;
    // The widget code gets a function that runs one frame with the press inside it, so it can time
    // the click without knowing the session.
    return ScenarioWidgets::Click(*session_.GetWorld(), args[0].text,
                                  [this](const std::function<void()>& press) { session_.Frame(press); });
}

std::string ScenarioRunner::Slider(const Args& args) {
    if (auto e = ArgCount(args, 2, "slider NAME VALUE"); !e.empty()) return e;
    auto value = ScriptLine::ParseNumber(args[1].text);
    if (!value) return "slider needs a number, got \"" + args[1].text + "\"";
    // The value is set at once and no frame is asked for here; a script that wants to see what
    // later frames make of it has to run some.
    return ScenarioWidgets::SetSlider(*session_.GetWorld(), args[0].text, static_cast<float>(*value));
}

std::string ScenarioRunner::Toggle(const Args& args) {
    if (auto e = ArgCount(args, 2, "toggle NAME on|off"); !e.empty()) return e;
    if (args[1].text != "on" && args[1].text != "off") return "toggle takes on or off, got \"" + args[1].text + "\"";
    return ScenarioWidgets::SetToggle(*session_.GetWorld(), args[0].text, args[1].text == "on");
}

std::string ScenarioRunner::Drive(const Args& args) {
    if (args.size() < 3 || args.size() > 4) return "usage: drive THROTTLE BRAKE STEER [BOOST]";
    std::vector<float> values;
    // All words are parsed before the car is looked up, so a bad number or a missing car leaves
    // the inputs of the previous `drive` in force.
    for (const auto& a : args) {
        auto value = ScriptLine::ParseNumber(a.text);
        if (!value) return "drive takes numbers, got \"" + a.text + "\"";
        values.push_back(static_cast<float>(*value));
    }
    CarController* car = VehicleSceneManager::ActivePlayerVehicle();
    if (!car) return "there is no player car to drive";
    DriveInputs inputs;
    inputs.throttle = values[0];
    inputs.brake = values[1];
    inputs.steer = values[2];
    inputs.boost = values.size() > 3 ? values[3] : 0.0f;
    // Kept as well as applied: the every-frame callback gives these inputs to the current player
    // car again, so they last until the next `drive`. `drive 0 0 0` sets them to zero, boost
    // included, but still holds them.
    held_ = inputs.Clamped();
    car->HoldInputs(*held_);
    return {};
}

std::string ScenarioRunner::Call(const Args& args) {
    if (args.empty()) return "usage: call Class.Operation [ARG ...]";
    std::vector<OpArg> opArgs;
    // Word 0 is the operation's name, so arguments start at 1. One that cannot be parsed ends the
    // command before the operation is called.
    for (size_t i = 1; i < args.size(); ++i) {
        auto arg = ScriptLine::ParseArg(args[i]);
        if (!arg) return "argument \"" + args[i].text + "\" is not an integer, decimal, true/false or quoted text";
        opArgs.push_back(*arg);
    }
    // The operation's message becomes the line's result, so an empty one counts as success.
    return Operations::Call(args[0].text, opArgs).message();
}

std::string ScenarioRunner::Enter(const Args& args) {
    if (auto e = ArgCount(args, 1, "enter TAG"); !e.empty()) return e;
    CarController* car = VehicleSceneManager::ActivePlayerVehicle();
    if (!car) return "there is no player car to enter a \"" + args[0].text + "\" volume";
    PhysicsWorld* physics = PhysicsWorld::Current();
    // The trigger is raised for the car's object without this command moving the car. Having no
    // physics world gives the same message as finding no volume with the tag.
    if (!physics || !physics->EnterNearestTrigger(car->Obj(), args[0].text))
        return "no trigger volume tagged \"" + args[0].text + "\"";
    return {};
}

// The car is put at rest at the object's place; the physics then raises whatever trigger
// volumes it now stands in, as if it had driven there.
std::string ScenarioRunner::Teleport(const Args& args) {
    if (auto e = ArgCount(args, 1, "teleport NAME"); !e.empty()) return e;
    CarController* car = VehicleSceneManager::ActivePlayerVehicle();
    if (!car) return "there is no player car to teleport";
    World* world = World::Current();
    // Without a current world there is nothing to search, which ends in the same message as an
    // unknown name.
    const SceneObject* place = world ? world->FindObject(args[0].text) : nullptr;
    if (!place) return "no object named \"" + args[0].text + "\" to teleport the car to";
    car->Teleport(place->Position(), place->Rotation());
    return {};
}

// A key pressed for one frame and released in the next, or held down (or let up) from this
// frame on; either way through the same input the window's keyboard feeds.
std::string ScenarioRunner::Key(const Args& args) {
    const auto hold = args.empty() ? std::nullopt : Hold(args, 1);
    if (!hold) return "usage: key NAME [down|up]";
    const auto key = Input::KeyFromName(args[0].text);
    if (!key) return "key does not know \"" + args[0].text + "\" (SDL's key names: Return, Escape, Up, Left Shift, W, ...)";
    World* world = session_.GetWorld();
    // This tests whether a hold was given, not which one: `key W up` comes in here as well, with
    // `**hold` false. Only a bare `key W` goes on to the tap below.
    if (*hold) {
        session_.Frame([&] { input_->SetKey(world, *key, **hold); });
        return {};
    }
    // Press and release go into separate frames so that one frame runs with the key down. A tap
    // therefore costs two frames, where `down` or `up` costs one.
    session_.Frame([&] { input_->SetKey(world, *key, true); });
    session_.Frame([&] { input_->SetKey(world, *key, false); });
    return {};
}

// The script's own game controller: `pad BUTTON [down|up]` as `key`, and `pad axis NAME VALUE`
// moving a stick or trigger (held there until moved again), each taking a frame.
std::string ScenarioRunner::Pad(const Args& args) {
    World* world = session_.GetWorld();
    // The pad is connected by the first `pad` line, before its words are checked, and later lines
    // find it connected.
    if (!Gamepads::Connected(kScriptPad)) Gamepads::Connect(kScriptPad, "scripted pad", true);
    if (!args.empty() && args[0].text == "axis") {
        if (args.size() != 3) return "usage: pad axis NAME VALUE";
        const auto axis = Gamepads::AxisFromName(args[1].text);
        if (!axis) return "pad does not know the axis \"" + args[1].text + "\" (leftx, lefty, rightx, righty, lefttrigger, righttrigger)";
        const auto value = ScriptLine::ParseNumber(args[2].text);
        // Checked before the frame is run, so a refused value takes no time. Both ends are
        // allowed, and the same range applies to sticks and triggers.
        if (!value || *value < -1.0 || *value > 1.0) return "pad axis takes a value from -1 to 1, got \"" + args[2].text + "\"";
        session_.Frame([&] { input_->SetPadAxis(session_.GetWorld(), kScriptPad, *axis, static_cast<float>(*value)); });
        return {};
    }
    const auto hold = args.empty() ? std::nullopt : Hold(args, 1);
    if (!hold) return "usage: pad BUTTON [down|up], or pad axis NAME VALUE";
    const auto button = Gamepads::ButtonFromName(args[0].text);
    if (!button) return "pad does not know the button \"" + args[0].text + "\" (a, b, x, y, start, back, dpup, ...)";
    if (*hold) {
        session_.Frame([&] { input_->SetPadButton(world, kScriptPad, *button, **hold); });
        return {};
    }
    session_.Frame([&] { input_->SetPadButton(world, kScriptPad, *button, true); });
    session_.Frame([&] { input_->SetPadButton(world, kScriptPad, *button, false); });
    return {};
}

std::string ScenarioRunner::Ads(const Args& args) {
    if (auto e = ArgCount(args, 1, "ads fill|nofill|earn|close"); !e.empty()) return e;
    const std::string& what = args[0].text;
    // The word is checked here, so AdsScenario is handed one of these four and nothing else.
    if (what != "fill" && what != "nofill" && what != "earn" && what != "close")
        return "ads takes fill, nofill, earn or close, got \"" + what + "\"";
    return AdsScenario::Command(what);
}

std::string ScenarioRunner::Pref(const Args& args) {
    // Tested before the count below, since deleting takes two words and setting takes three. `pref
    // delete A B` passes that count and is refused at the end as an unknown type.
    if (args.size() == 2 && args[0].text == "delete") {
        PreferenceStore::DeleteKey(args[1].text);
        return {};
    }
    if (args.size() != 3) return "usage: pref int|float|string KEY VALUE, or pref delete KEY";
    const std::string& type = args[0].text;
    const std::string& key = args[1].text;
    const std::string& value = args[2].text;
    if (type == "int") {
        auto v = ScriptLine::ParseInt(value);
        if (!v) return "pref int needs a whole number, got \"" + value + "\"";
        PreferenceStore::SetInt(key, *v);
    } else if (type == "float") {
        auto v = ScriptLine::ParseNumber(value);
        if (!v) return "pref float needs a number, got \"" + value + "\"";
        PreferenceStore::SetFloat(key, static_cast<float>(*v));
    } else if (type == "string") {
        PreferenceStore::SetString(key, value);
    } else {
        return "pref takes int, float, string or delete, got \"" + type + "\"";
    }
    return {};
}

std::string ScenarioRunner::State(const Args& args) {
    if (!args.empty()) return "usage: state";
    // std::endl flushes, so a program reading the output gets each report as soon as it is made.
    out_ << StateReport::Text(StateReport::Make(*session_.GetWorld(), session_.Seconds(), since_)) << std::endl;
    // Cleared only after printing, so the next report starts from here. Check passes the same
    // record on without clearing it, so an `expect` placed before `state` does not start a new
    // period.
    since_.Clear();
    return {};
}

std::string ScenarioRunner::Expect(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    // Takes the command word off the stream, leaving it at the path, where ParseExpectation
    // starts.
    words >> command;
    Expectation expectation;
    if (auto e = ParseExpectation(words, "expect", expectation); !e.empty()) return e;
    return Check(expectation);
}

std::string ScenarioRunner::Until(const std::string& line) {
    std::istringstream words(line);
    std::string command, limit;
    words >> command >> limit;
    auto seconds = ScriptLine::ParseNumber(limit);
    if (!seconds || *seconds < 0)
        return "usage: until SECONDS PATH [has] VALUE (SECONDS a number, got \"" + limit + "\")";
    Expectation expectation;
    if (auto e = ParseExpectation(words, "until SECONDS", expectation); !e.empty()) return e;
    const long frames = std::lround(*seconds / GameSession::kFrameSeconds);
    // Checked once before any frame, so `until 0 ...` acts like `expect`, and a condition that
    // already holds costs no time. `until 2 ...` runs at most 120 frames. Every error from Check
    // counts as "not yet", including a field that does not exist so far; the last one is reported.
    std::string error = Check(expectation);
    for (long i = 0; i < frames && !error.empty(); ++i) {
        session_.Frame();
        error = Check(expectation);
    }
    if (error.empty()) return {};
    return "waited " + limit + " s in vain: " + error;
}

std::string ScenarioRunner::ParseExpectation(std::istringstream& words, const char* usage, Expectation& out) {
    // PATH [has] JSON: the rest of the line after the path is one JSON value.
    std::string word;
    words >> out.path;
    if (out.path.empty())
        return std::string("usage: ") + usage + " PATH [has] VALUE (VALUE in JSON: 2, \"text\", true, [1,2])";
    std::string rest;
    std::getline(words, rest);
    std::istringstream restWords(rest);
    // Reads from a copy, so that when the first word is not `has`, `rest` still holds the whole
    // value. For `PATH has "a b"`, `rest` is replaced by what follows `has`. The text "has" as a
    // value is no conflict, because JSON puts it in quotes.
    if (restWords >> word && word == "has") {
        out.has = true;
        std::getline(restWords, rest);
    }
    // With exceptions turned off, bad JSON comes back as a discarded value. That covers a missing
    // value and text written without quotes.
    out.value = nlohmann::json::parse(rest, nullptr, false);
    if (out.value.is_discarded()) return "expect needs a JSON value after " + out.path + ", got \"" + rest + "\"";
    return {};
}

std::string ScenarioRunner::Check(const Expectation& e) {
    const std::string& path = e.path;
    const nlohmann::json& expected = e.value;
    // Only the field the path starts in is made: `until` checks every frame.
    const std::string head = path.substr(0, path.find('.'));
    // For a path `a.b.c` the head is `a`; a path without a dot is its own head.
    const auto field = StateReport::Field(*session_.GetWorld(), session_.Seconds(), since_, head);
    if (!field) return "expect " + path + ": no " + head;
    nlohmann::json partial = nlohmann::json::object();
    // The field goes back under its own name so that the full path can be looked up from the top.
    // Passing it through text makes the comparison use the values as `state` prints them.
    partial[head] = nlohmann::json::parse(StateReport::Text(*field));
    std::string error;
    const nlohmann::json actual = StateReport::Lookup(partial, path, error);
    if (!error.empty()) return "expect " + path + ": " + error;
    const std::string found = StateReport::Text(actual);
    if (e.has) {
        // A value that is not a list is an error of its own; an empty list falls through the loop
        // to the "to have" message.
        if (!actual.is_array()) return "expect " + path + " has: " + path + " is not a list, it is " + found;
        for (const auto& item : actual)
            if (StateReport::SameValue(item, expected)) return {};
        return "expected " + path + " to have " + StateReport::Text(expected) + ", got " + found;
    }
    if (!StateReport::SameValue(actual, expected))
        return "expected " + path + " to be " + StateReport::Text(expected) + ", got " + found;
    return {};
}

}  // namespace rr
