/*
 * Records gamepad input by pad id and answers queries for one pad at a time, the active one, which
 * is the last id in the used list. SetButton and SetAxis connect an unknown id on the way, and a
 * press or an axis value beyond its dead zone moves that pad to the back of the list. The state
 * belongs to the current EngineState. Age has to run after a round of input has been read and
 * before the next is fed in, or old presses would still be reported as new.
 */
#include "platform/ui/Gamepads.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/core/EngineState.hpp"
#include "platform/ui/Input.hpp"

namespace rr {
namespace {

constexpr size_t kButtons = static_cast<size_t>(PadButton::Count);
constexpr size_t kAxes = static_cast<size_t>(PadAxis::Count);

// Indexed by the enum's value, and FromName casts an index back, so the order here must be that of
// PadButton.
constexpr std::array<const char*, kButtons> kButtonNames = {
    "a",      "b",         "x",        "y",          "back",       "guide",   "start",
    "leftstick", "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft",
    "dpright", "misc1",    "paddle1",  "paddle2",    "paddle3",    "paddle4", "touchpad",
};
constexpr std::array<const char*, kAxes> kAxisNames = {"leftx", "lefty", "rightx", "righty", "lefttrigger",
                                                       "righttrigger"};

struct Pad {
    int id = 0;
    std::string name;
    bool canRumble = false;
    std::array<bool, kButtons> held{};
    // Set when held changes and kept until Age, so a quick press and release between two Ages
    // leaves both down and up true.
    std::array<bool, kButtons> down{};
    std::array<bool, kButtons> up{};
    std::array<float, kAxes> axes{};
    std::array<float, kAxes> previous{};
};

struct State {
    std::vector<Pad> pads;
    std::vector<int> used;  // pad ids, the one used last at the back
    std::vector<Gamepads::Rumble> rumbles;
    int rumbleCount = 0;
    float stickDeadZone = 0.2f;
    float triggerDeadZone = 0.05f;
};

State& S() { return EngineState::Current().Get<State>(); }

// The pointer goes into a vector: don't keep it across Connect or Disconnect, which may move the
// pads.
Pad* Find(int id) {
    for (Pad& p : S().pads)
        if (p.id == id) return &p;
    return nullptr;
}

Pad* Active() {
    const std::optional<int> id = Gamepads::ActivePad();
    return id ? Find(*id) : nullptr;
}

// Erasing first keeps each id in the list once: with 1, 2 in it, marking 1 leaves 2, 1.
void MarkUsed(int id) {
    std::vector<int>& used = S().used;
    std::erase(used, id);
    used.push_back(id);
    Input::NoteDevice(InputDevice::Gamepad);
}

bool IsTrigger(PadAxis axis) { return axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger; }

float DeadZone(PadAxis axis) { return IsTrigger(axis) ? S().triggerDeadZone : S().stickDeadZone; }

float WithoutDeadZone(PadAxis axis, float raw) {
    const float zone = DeadZone(axis);
    const float size = std::abs(raw);
    if (size <= zone) return 0.0f;
    // Rescales the rest so that the value grows from 0 at the zone's edge and still reaches 1:
    // with a zone of 0.2, a raw -0.6 gives -(0.4 / 0.8) = -0.5.
    return std::copysign((size - zone) / (1.0f - zone), raw);
}

// Connect also puts the new id at the back of the used list, so the pad becomes active whatever
// its first input was.
Pad& Ensure(int id) {
    if (Pad* p = Find(id)) return *p;
    Gamepads::Connect(id, "pad " + std::to_string(id), false);
    return *Find(id);
}

template <size_t N, class E>
bool Read(const std::array<bool, N>& table, E which) {
    const auto i = static_cast<size_t>(which);
    return i < N && table[i];
}

template <size_t N, class E>
std::optional<E> FromName(const std::array<const char*, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

void Gamepads::Connect(int pad, std::string name, bool canRumble) {
    // A known pad keeps its buttons, axes and place in the used list; just the name and rumble
    // ability change.
    if (Pad* p = Find(pad)) {
        p->name = std::move(name);
        p->canRumble = canRumble;
        return;
    }
    Pad p;
    p.id = pad;
    p.name = std::move(name);
    p.canRumble = canRumble;
    S().pads.push_back(std::move(p));
    // Plugged in last: it drives until another is used.
    std::erase(S().used, pad);
    S().used.push_back(pad);
}

void Gamepads::Disconnect(int pad) {
    std::erase_if(S().pads, [pad](const Pad& p) { return p.id == pad; });
    // If this was the active pad, the one used before it takes over.
    std::erase(S().used, pad);
}

bool Gamepads::Connected(int pad) { return Find(pad) != nullptr; }
int Gamepads::Count() { return static_cast<int>(S().pads.size()); }

std::optional<int> Gamepads::ActivePad() {
    const std::vector<int>& used = S().used;
    if (used.empty()) return std::nullopt;
    return used.back();
}

std::string Gamepads::ActiveName() {
    const Pad* p = Active();
    return p ? p->name : std::string();
}

void Gamepads::SetButton(int pad, PadButton button, bool down) {
    const auto i = static_cast<size_t>(button);
    if (i >= kButtons) return;
    Pad& p = Ensure(pad);
    // A repeated report of the same state makes no new edge and does not make the pad active.
    if (p.held[i] == down) return;
    p.held[i] = down;
    (down ? p.down[i] : p.up[i]) = true;
    if (down) MarkUsed(pad);
}

void Gamepads::SetAxis(int pad, PadAxis axis, float value) {
    const auto i = static_cast<size_t>(axis);
    if (i >= kAxes) return;
    Pad& p = Ensure(pad);
    const float low = IsTrigger(axis) ? 0.0f : -1.0f;
    // NaN is caught first because clamp would let it through.
    p.axes[i] = std::isnan(value) ? 0.0f : std::clamp(value, low, 1.0f);
    // A stick resting a little off centre must not take the drive from the pad in use.
    if (WithoutDeadZone(axis, p.axes[i]) != 0.0f) MarkUsed(pad);
}

bool Gamepads::ButtonHeld(PadButton button) {
    const Pad* p = Active();
    return p && Read(p->held, button);
}
bool Gamepads::ButtonDown(PadButton button) {
    const Pad* p = Active();
    return p && Read(p->down, button);
}
bool Gamepads::ButtonUp(PadButton button) {
    const Pad* p = Active();
    return p && Read(p->up, button);
}

float Gamepads::Axis(PadAxis axis) {
    const Pad* p = Active();
    const auto i = static_cast<size_t>(axis);
    return p && i < kAxes ? WithoutDeadZone(axis, p->axes[i]) : 0.0f;
}

float Gamepads::PreviousAxis(PadAxis axis) {
    const Pad* p = Active();
    const auto i = static_cast<size_t>(axis);
    // Age stores raw values, so the dead zone in force now applies to the previous value too.
    return p && i < kAxes ? WithoutDeadZone(axis, p->previous[i]) : 0.0f;
}

void Gamepads::SetDeadZones(float stick, float trigger) {
    // The 0.9 cap keeps the divisor 1 - zone in WithoutDeadZone well above zero.
    S().stickDeadZone = std::clamp(stick, 0.0f, 0.9f);
    S().triggerDeadZone = std::clamp(trigger, 0.0f, 0.9f);
}

void Gamepads::RequestRumble(float low, float high, float seconds) {
    const Pad* p = Active();
    if (!p || !p->canRumble || seconds <= 0.0f) return;
    // Bound to the pad active now, even if another takes over before the request is taken.
    S().rumbles.push_back({p->id, std::clamp(low, 0.0f, 1.0f), std::clamp(high, 0.0f, 1.0f), seconds});
    ++S().rumbleCount;
}

// Empties the queue, so a request is handed out once; rumbleCount is not lowered.
std::vector<Gamepads::Rumble> Gamepads::TakeRumbles() { return std::exchange(S().rumbles, {}); }
int Gamepads::RumbleCount() { return S().rumbleCount; }

const char* Gamepads::ButtonName(PadButton button) {
    const auto i = static_cast<size_t>(button);
    return i < kButtons ? kButtonNames[i] : "";
}
std::optional<PadButton> Gamepads::ButtonFromName(std::string_view name) {
    return FromName<kButtons, PadButton>(kButtonNames, name);
}
const char* Gamepads::AxisName(PadAxis axis) {
    const auto i = static_cast<size_t>(axis);
    return i < kAxes ? kAxisNames[i] : "";
}
std::optional<PadAxis> Gamepads::AxisFromName(std::string_view name) {
    return FromName<kAxes, PadAxis>(kAxisNames, name);
}

void Gamepads::Age() {
    for (Pad& p : S().pads) {
        p.down.fill(false);
        p.up.fill(false);
        p.previous = p.axes;
    }
}

void Gamepads::Reset() {
    const State& was = S();
    // Built apart because `was` refers to the state being replaced; the dead zones outlive a
    // reset, while pads, rumbles and their count do not.
    State fresh;
    fresh.stickDeadZone = was.stickDeadZone;
    fresh.triggerDeadZone = was.triggerDeadZone;
    S() = std::move(fresh);
}

}  // namespace rr
