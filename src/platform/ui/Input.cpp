/*
 * Turns input events into per-frame state: the feeding calls write into one State held by the
 * current EngineState, and the game's queries read from it. Keys and mouse buttons share one
 * mechanism, a table of Edges indexed by enum value, where held lasts and down and up live for one
 * frame. BeginFrame has to run before the frame's events are fed, since it wipes the edges, touch
 * deltas and wheel steps that those events build up. Presses and landing touches also record which
 * kind of device was used last.
 */
#include "platform/ui/Input.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/Gamepads.hpp"

namespace rr {
namespace {

// Count stands before the alias Enter = Return in the enum, so the alias does not disturb it.
constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

// SDL's names, in the order of Key.
constexpr std::array<const char*, kKeyCount> kKeyNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Return", "Escape", "Backspace", "Tab", "Space",
    "Left", "Right", "Up", "Down",
    "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
    "Insert", "Delete", "Home", "End", "PageUp", "PageDown",
    "-", "=", "[", "]", "\\", ";", "'", "`", ",", ".", "/",
    "Keypad 0", "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4", "Keypad 5", "Keypad 6", "Keypad 7", "Keypad 8",
    "Keypad 9",
    "Keypad Enter", "Keypad +", "Keypad -", "Keypad *", "Keypad /", "Keypad .",
};

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts matter too: std::tolower is undefined for a negative char.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
// MouseButton has no Count, so Middle must stay its last value or the table comes out too short.
constexpr size_t kButtonCount = static_cast<size_t>(MouseButton::Middle) + 1;

struct Edges {
    bool held = false;
    bool down = false;
    bool up = false;

    // Only a change of held makes an edge. Pressed and released within one frame, a key ends with
    // held false but down and up both true, so a quick tap is not lost.
    void Set(bool pressed) {
        if (pressed == held) return;
        held = pressed;
        (pressed ? down : up) = true;
    }
    void Age() { down = up = false; }
};

struct State {
    std::vector<Touch> touches;
    glm::vec2 mousePosition{0.0f};
    glm::vec2 wheel{0.0f};
    std::array<Edges, kButtonCount> buttons{};
    std::array<Edges, kKeyCount> keys{};
    glm::vec2 screenSize{1280.0f, 720.0f};
    InputDevice lastDevice = InputDevice::None;
};

State& S() { return EngineState::Current().Get<State>(); }

// The pointer aims into the touches vector, so it must not be kept across a call that adds,
// replaces or erases touches.
Touch* FindTouch(int fingerId) {
    for (Touch& t : S().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// A value cast from an unknown code has no slot: it is never down.
template <size_t N, class E>
Edges* Slot(std::array<Edges, N>& table, E which) {
    const auto i = static_cast<size_t>(which);
    return i < N ? &table[i] : nullptr;
}

// Hands out a copy; a value without a slot reads as neither held, down nor up.
template <size_t N, class E>
Edges Read(std::array<Edges, N>& table, E which) {
    const Edges* e = Slot(table, which);
    return e ? *e : Edges{};
}

bool Over(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

void Input::BeginFrame() {
    State& s = S();
    // Finished touches go first: the loop below would otherwise turn them back into Stationary
    // ones.
    std::erase_if(s.touches, [](const Touch& t) { return Over(t.phase); });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    for (Edges& e : s.buttons) e.Age();
    for (Edges& e : s.keys) e.Age();
    s.wheel = glm::vec2(0.0f);
    Gamepads::Age();
}

void Input::Reset() {
    S() = State{};
    Gamepads::Reset();
}

// Unlike BeginTouch, this and AddTouch leave the last device as it was.
void Input::SetTouches(std::vector<Touch> touches) { S().touches = std::move(touches); }

void Input::AddTouch(const Touch& touch) { S().touches.push_back(touch); }

void Input::BeginTouch(int fingerId, glm::vec2 position) {
    if (Touch* t = FindTouch(fingerId); t && !Over(t->phase)) {
        MoveTouch(fingerId, position);  // a finger cannot land twice; take it as a move
        return;
    }
    AddTouch(Touch{fingerId, position, glm::vec2(0.0f), TouchPhase::Began});
    NoteDevice(InputDevice::Touch);
}

void Input::MoveTouch(int fingerId, glm::vec2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t || Over(t->phase)) return;
    // Deltas add up over the frame: moves from x 10 to 13 and then to 18 give 3 + 5 = 8, the whole
    // way travelled since the frame began.
    t->deltaPosition += position - t->position;
    t->position = position;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

// The touch stays in the list with its final phase, so the game can see it end; the next
// BeginFrame removes it.
void Input::EndTouch(int fingerId, glm::vec2 position, bool canceled) {
    Touch* t = FindTouch(fingerId);
    if (!t || Over(t->phase)) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) {
        Log::Error("Input::GetTouch(" + std::to_string(index) + "): there are " +
                   std::to_string(TouchCount()) + " touches");
        return Touch{};
    }
    return S().touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::Touches() { return S().touches; }

void Input::SetMousePosition(glm::vec2 position) { S().mousePosition = position; }
glm::vec2 Input::MousePosition() { return S().mousePosition; }

void Input::SetMouseButton(MouseButton button, bool down) {
    if (Edges* e = Slot(S().buttons, button)) e->Set(down);
    // Letting go does not count as use, so a release leaves the last device alone.
    if (down) NoteDevice(InputDevice::Touch);
}
bool Input::MouseButtonDown(MouseButton button) { return Read(S().buttons, button).down; }
bool Input::MouseButtonHeld(MouseButton button) { return Read(S().buttons, button).held; }
bool Input::MouseButtonUp(MouseButton button) { return Read(S().buttons, button).up; }

void Input::AddWheelDelta(glm::vec2 delta) { S().wheel += delta; }
glm::vec2 Input::WheelDelta() { return S().wheel; }

void Input::SetKey(Key key, bool down) {
    Edges* e = Slot(S().keys, key);
    if (!e) return;
    // Asked before Set, which overwrites held. A key repeat therefore does not take the last
    // device back from a pad or a finger.
    if (down && !e->held) NoteDevice(InputDevice::Keyboard);
    e->Set(down);
}
bool Input::KeyDown(Key key) { return Read(S().keys, key).down; }
bool Input::KeyHeld(Key key) { return Read(S().keys, key).held; }
bool Input::KeyUp(Key key) { return Read(S().keys, key).up; }

const char* Input::KeyName(Key key) {
    const auto i = static_cast<size_t>(key);
    return i < kKeyCount ? kKeyNames[i] : "";
}

// The two aliases are tried first, as neither is a name in the table; the rest is a search through
// kKeyNames, whose index is the Key's value.
std::optional<Key> Input::KeyFromName(std::string_view name) {
    if (SameName(name, "Enter")) return Key::Return;
    if (SameName(name, "Shift")) return Key::LeftShift;
    for (size_t i = 0; i < kKeyCount; ++i)
        if (SameName(name, kKeyNames[i])) return static_cast<Key>(i);
    return std::nullopt;
}

InputDevice Input::LastDevice() { return S().lastDevice; }
void Input::NoteDevice(InputDevice device) { S().lastDevice = device; }

const char* Input::DeviceName(InputDevice device) {
    switch (device) {
    case InputDevice::Keyboard: return "keyboard";
    case InputDevice::Gamepad: return "gamepad";
    case InputDevice::Touch: return "touch";
    // Leaves the switch for the final return, which also answers for a value outside the enum.
    case InputDevice::None: break;
    }
    return "none";
}

void Input::SetScreenSize(glm::vec2 size) { S().screenSize = size; }
glm::vec2 Input::ScreenSize() { return S().screenSize; }

}  // namespace rr
