/*
 * Builds the JSON state of the running game and gives scripts the means to read and compare it.
 * Make walks the field names and asks Field for each, so the whole picture and a single field come
 * from the same code. Sounds and log lines are different from the rest: they pile up in the
 * caller's SinceLast, which Field refreshes on every call and which stays filled until Clear.
 * Lookup then walks a dotted path through a finished state, and SameValue compares what it finds
 * with what a script expects.
 */
#include "app/StateReport.hpp"

#include <functional>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ads/AdsScenario.hpp"
#include "app/ScenarioWidgets.hpp"
#include "classic_run/LevelHandler.hpp"
#include "level_run/Level.hpp"
#include "platform/core/Log.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/Gamepads.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/InputBindings.hpp"
#include "platform/ui/MenuFocus.hpp"
#include "platform/vehicle_kit/MobileControls.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "platform/vehicle_kit/VehicleSceneManager.hpp"
#include "vehicle/DesktopHud.hpp"

namespace rr {

// Prints with six significant digits and reads the text back, so 1234.567 becomes 1234.57. A
// script must expect the rounded number, since SameValue's tolerance is far smaller than what is
// cut off here.
double StateReport::Tidy(double value) {
    // Infinity and NaN have no digits to round and pass through unchanged.
    if (!std::isfinite(value)) return value;
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return std::strtod(text, nullptr);
}

// Make dereferences what Field returns for each of these names, so a name added here needs its
// branch in Field as well. Names must also stay unique, because Make appends them without looking
// for duplicates.
const std::vector<std::string>& StateReport::FieldNames() {
    static const std::vector<std::string> names = {"t",      "timeScale", "scenes", "activeScene", "objects",
                                                   "prefs",  "events",    "ads",    "sounds",      "music",
                                                   "log",    "layout",    "car",    "input",
                                                   "ui"};
    return names;
}

nlohmann::ordered_json StateReport::Make(World& world, double seconds, SinceLast& since) {
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    auto& fields = state.get_ref<nlohmann::ordered_json::object_t&>();
    // Appending through the underlying container skips the ordered map's search for an equal key
    // and keeps the order of FieldNames.
    for (const std::string& name : FieldNames()) fields.Container::emplace_back(name, *Field(world, seconds, since, name));
    return state;
}

std::optional<nlohmann::ordered_json> StateReport::Field(World& world, double seconds, SinceLast& since,
                                                         const std::string& name) {
    // Gathering comes before the name is looked at, so sounds and log lines are collected even
    // when a script tests some other field, or a name that does not exist.
    since.Gather();
    if (name == "t") return Tidy(seconds);
    if (name == "timeScale") return Tidy(world.GetClock().TimeScale());
    if (name == "scenes") {
        nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
        // Scenes with a negative build index are left out here, and activeScene shows null for
        // one, though Objects still writes the negative number for the objects in it.
        for (Scene* scene : world.LoadedScenes())
            if (scene->BuildIndex() >= 0) scenes.push_back(scene->BuildIndex());
        return scenes;
    }
    if (name == "activeScene") {
        Scene* active = world.ActiveScene();
        return active && active->BuildIndex() >= 0 ? nlohmann::ordered_json(active->BuildIndex())
                                                   : nlohmann::ordered_json(nullptr);
    }
    if (name == "objects") return Objects(world);
    if (name == "prefs") return Prefs();
    if (name == "events") return Analytics::SessionEvents();
    if (name == "ads") return AdsScenario::State();
    if (name == "sounds") return since.sounds;
    if (name == "music") return ScenarioWidgets::Music(world);
    if (name == "log") return since.log;
    if (name == "layout") return Layout(world);
    if (name == "car") return Car();
    if (name == "input") return InputState();
    if (name == "ui") return UiState(world);
    return std::nullopt;
}

// The replace handler matters because dump's default is to throw on bytes that are not UTF-8. The
// indent of -1 keeps everything on one line.
std::string StateReport::Text(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string StateReport::Text(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// Every named object of every loaded scene and of the survivors, with its scene.
void ForEachNamedObject(World& world, const std::function<void(Scene&, SceneObject&)>& fn) {
    world.ForEachScene([&](Scene& scene) {
        scene.ForEachObject([&](SceneObject& o) {
            // Unnamed objects are skipped in both lists, but names may repeat; the path and scene
            // in an entry help to tell such objects apart.
            if (!o.Name().empty()) fn(scene, o);
        });
    });
}

}  // namespace

nlohmann::ordered_json StateReport::Objects(World& world) {
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    ForEachNamedObject(world, [&](Scene& scene, SceneObject& o) {
        nlohmann::ordered_json entry;
        entry["name"] = o.Name();
        entry["path"] = o.Path();
        entry["scene"] = scene.BuildIndex();
        entry["active"] = o.ActiveInHierarchy();
        ScenarioWidgets::Describe(o, entry);
        objects.push_back(std::move(entry));
    });
    return objects;
}

nlohmann::ordered_json StateReport::Layout(World& world) {
    nlohmann::ordered_json layout = nlohmann::ordered_json::array();
    ForEachNamedObject(world, [&](Scene&, SceneObject& o) {
        nlohmann::ordered_json entry;
        entry["name"] = o.Name();
        entry["path"] = o.Path();
        // The entry is added only after DescribeLayout accepts the object; otherwise it is dropped
        // with the name and path already in it.
        if (ScenarioWidgets::DescribeLayout(o, entry)) layout.push_back(std::move(entry));
    });
    return layout;
}

namespace {

// Where the next respawn puts the car, on either edition's level.
const SceneObject* CurrentSpawnPoint() {
    if (LevelHandler::Instance) return LevelHandler::Instance->CurrentSpawnPoint.Get();
    if (Level::Instance) return Level::Instance->CurrentSpawnPoint.Get();
    return nullptr;
}

// Centimetres are as close as a script can usefully compare a place.
double Centimetres(float metres) { return std::round(metres * 100.0) / 100.0; }

}  // namespace

nlohmann::ordered_json StateReport::Car() {
    const CarController* car = VehicleSceneManager::ActivePlayerVehicle();
    // Without an active player vehicle the whole field is JSON null rather than an object of empty
    // values, so a path such as car.kmh then gives a Lookup error.
    if (!car) return nullptr;
    nlohmann::ordered_json entry;
    const glm::vec3 position = car->Obj().Position();
    entry["position"] = {Centimetres(position.x), Centimetres(position.y), Centimetres(position.z)};
    entry["kmh"] = Tidy(car->speed);
    entry["canControl"] = car->canControl;
    entry["engineRunning"] = car->engineRunning;
    entry["kinematic"] = car->Body().IsKinematic();
    const SceneObject* spawn = CurrentSpawnPoint();
    entry["spawnPoint"] = spawn ? nlohmann::ordered_json(spawn->Name()) : nlohmann::ordered_json(nullptr);
    entry["inAir"] = car->IsInAir();
    return entry;
}

nlohmann::ordered_json StateReport::InputState() {
    nlohmann::ordered_json entry;
    entry["device"] = Input::DeviceName(Input::LastDevice());
    entry["pads"] = Gamepads::Count();
    const std::string pad = Gamepads::ActiveName();
    entry["activePad"] = pad.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(pad);
    entry["rumbles"] = Gamepads::RumbleCount();
    entry["controlsMessage"] = InputBindings::LastMessage();
    nlohmann::ordered_json bindings = nlohmann::ordered_json::object();
    // Counting up to InputAction::Count relies on the actions being numbered from 0 without gaps
    // and on Count staying last.
    for (int i = 0; i < static_cast<int>(InputAction::Count); ++i) {
        const auto action = static_cast<InputAction>(i);
        nlohmann::ordered_json slots;
        for (auto slot : {InputBindings::Slot::Key, InputBindings::Slot::AltKey, InputBindings::Slot::Pad})
            slots[InputBindings::SlotName(slot)] = InputBindings::Label(action, slot);
        bindings[InputBindings::ActionName(action)] = slots;
    }
    entry["bindings"] = bindings;
    return entry;
}

nlohmann::ordered_json StateReport::Prefs() {
    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    // The store's keys are unique, so each is appended without the ordered map's search for
    // it, which would make many keys quadratic.
    auto& fields = prefs.get_ref<nlohmann::ordered_json::object_t&>();
    const std::vector<PreferenceStore::Entry> entries = PreferenceStore::All();
    fields.reserve(entries.size());
    for (const auto& entry : entries) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // A float widened to double would show its noise, 0.3f as 0.30000001192092896. The
                // other types go in as they are, because Tidy would turn an integer like 1234567
                // into 1234570.
                if constexpr (std::is_same_v<T, float>)
                    fields.Container::emplace_back(entry.key, Tidy(v));
                else
                    fields.Container::emplace_back(entry.key, v);
            },
            entry.value);
    }
    return prefs;
}

// Takes one part of the path at a time and steps into the object key, list index or named entry it
// stands for. A failure returns null with error set, but null is also a proper value, such as
// activeScene without a scene, so callers must look at error to tell the two apart. Every dot
// splits, so a key that itself holds a dot cannot be reached.
nlohmann::json StateReport::Lookup(const nlohmann::json& state, const std::string& path, std::string& error) {
    const nlohmann::json* current = &state;
    std::string walked;
    size_t start = 0;
    // The bound includes path.size() so that a trailing dot yields an empty last part to look up
    // instead of being ignored.
    while (start <= path.size()) {
        const size_t dot = path.find('.', start);
        const std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        const nlohmann::json* next = nullptr;
        if (current->is_object() && current->contains(part)) {
            next = &(*current)[part];
        } else if (current->is_array()) {
            char* end = nullptr;
            const long index = std::strtol(part.c_str(), &end, 10);
            // strtol also stops at the end of an empty part, which would otherwise count as index
            // 0. A part that is wholly a number is treated as an index and never as a name, so -1
            // or an index past the end is an error.
            if (!part.empty() && *end == '\0') {
                if (index >= 0 && size_t(index) < current->size()) next = &(*current)[size_t(index)];
            } else {
                // There is no break at a match, which is what makes the last entry of that name
                // win.
                for (const auto& item : *current)
                    if (item.is_object() && item.value("name", "") == part) next = &item;
            }
        }
        if (!next) {
            // For "objects.foo.text" without a foo this reads "no foo in objects".
            error = "no " + part + (walked.empty() ? "" : " in " + walked);
            return nullptr;
        }
        current = next;
        walked += (walked.empty() ? "" : ".") + part;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return *current;
}

bool StateReport::SameValue(const nlohmann::json& a, const nlohmann::json& b) {
    // Integers and decimals compare by value, so 3 equals 3.0. The tolerance is absolute, and NaN
    // equals nothing, not even itself.
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= 1e-6;
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameValue(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        // With equal sizes, finding each key of a in b is enough to prove the key sets match; key
        // order plays no part. Recursing instead of using == carries the number tolerance down to
        // nested values.
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !SameValue(it.value(), b[it.key()])) return false;
        return true;
    }
    return a == b;
}

namespace {

// A script that checks with `expect` and `until` but never prints `state` keeps the newest.
void KeepNewest(std::vector<std::string>& lines) {
    // With 10003 lines the first 3 go. The size check must come first, since the unsigned
    // subtraction would wrap around for a shorter list.
    if (lines.size() > StateReport::SinceLast::kLimit)
        lines.erase(lines.begin(), lines.begin() + (lines.size() - StateReport::SinceLast::kLimit));
}

}  // namespace

void StateReport::SinceLast::Gather() {
    for (std::string& name : ScenarioWidgets::TakeStartedSounds()) sounds.push_back(std::move(name));
    for (const LogLine& line : Log::TakeLines()) {
        // Info lines are stored bare and the others get their level in front, so a script can tell
        // a warning or error from ordinary output.
        if (line.level == LogLevel::Info)
            log.push_back(line.text);
        else
            log.push_back(std::string(Log::LevelName(line.level)) + ": " + line.text);
    }
    KeepNewest(sounds);
    KeepNewest(log);
}

void StateReport::SinceLast::Clear() {
    sounds.clear();
    log.clear();
}

nlohmann::ordered_json StateReport::UiState(World& world) {
    nlohmann::ordered_json entry;
    // While the player is driving, focus is reported as null without asking MenuFocus.
    const SceneObject* focus = VehicleSceneManager::PlayerDriving() ? nullptr : MenuFocus::Current(world);
    entry["focus"] = focus ? nlohmann::ordered_json(focus->Name()) : nlohmann::ordered_json(nullptr);
    const MobileControls* touch = MobileControls::Instance;
    const SceneObject* touchPanel = touch ? touch->panel.Get() : nullptr;
    // True only if the controls exist, have a panel and that panel is active together with its
    // parents; a missing piece gives false, not null.
    entry["touchControls"] = touchPanel && touchPanel->ActiveInHierarchy();
    const DesktopHud* hud = DesktopHud::Instance;
    if (!hud) {
        entry["hud"] = nullptr;
        return entry;
    }
    nlohmann::ordered_json shown;
    shown["shown"] = hud->Shown();
    shown["lives"] = hud->Lives();
    // Speed is cut to one decimal, 52.34 to 52.3, and Tidy then removes the noise left by the
    // float division.
    shown["kmh"] = Tidy(std::round(hud->Kmh() * 10.0f) / 10.0f);
    shown["boost"] = Tidy(hud->Boost());
    shown["progress"] = Tidy(hud->Progress());
    shown["hint"] = hud->HintShown();
    entry["hud"] = shown;
    return entry;
}

}  // namespace rr
