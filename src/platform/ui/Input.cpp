#include "platform/ui/Input.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"

namespace rr {
namespace {

constexpr size_t kKeyCount = static_cast<size_t>(Key::Backspace) + 1;
constexpr size_t kButtonCount = static_cast<size_t>(MouseButton::Middle) + 1;

struct Edges {
    bool held = false;
    bool down = false;
    bool up = false;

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
};

State& S() { return EngineState::Current().Get<State>(); }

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

template <size_t N, class E>
Edges Read(std::array<Edges, N>& table, E which) {
    const Edges* e = Slot(table, which);
    return e ? *e : Edges{};
}

bool Over(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

void Input::BeginFrame() {
    State& s = S();
    std::erase_if(s.touches, [](const Touch& t) { return Over(t.phase); });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    for (Edges& e : s.buttons) e.Age();
    for (Edges& e : s.keys) e.Age();
    s.wheel = glm::vec2(0.0f);
}

void Input::Reset() { S() = State{}; }

void Input::SetTouches(std::vector<Touch> touches) { S().touches = std::move(touches); }

void Input::AddTouch(const Touch& touch) { S().touches.push_back(touch); }

void Input::BeginTouch(int fingerId, glm::vec2 position) {
    if (Touch* t = FindTouch(fingerId); t && !Over(t->phase)) {
        MoveTouch(fingerId, position);  // a finger cannot land twice; take it as a move
        return;
    }
    AddTouch(Touch{fingerId, position, glm::vec2(0.0f), TouchPhase::Began});
}

void Input::MoveTouch(int fingerId, glm::vec2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t || Over(t->phase)) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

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
}
bool Input::MouseButtonDown(MouseButton button) { return Read(S().buttons, button).down; }
bool Input::MouseButtonHeld(MouseButton button) { return Read(S().buttons, button).held; }
bool Input::MouseButtonUp(MouseButton button) { return Read(S().buttons, button).up; }

void Input::AddWheelDelta(glm::vec2 delta) { S().wheel += delta; }
glm::vec2 Input::WheelDelta() { return S().wheel; }

void Input::SetKey(Key key, bool down) {
    if (Edges* e = Slot(S().keys, key)) e->Set(down);
}
bool Input::KeyDown(Key key) { return Read(S().keys, key).down; }
bool Input::KeyHeld(Key key) { return Read(S().keys, key).held; }
bool Input::KeyUp(Key key) { return Read(S().keys, key).up; }

void Input::SetScreenSize(glm::vec2 size) { S().screenSize = size; }
glm::vec2 Input::ScreenSize() { return S().screenSize; }

}  // namespace rr
