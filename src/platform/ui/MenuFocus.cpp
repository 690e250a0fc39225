#include "platform/ui/MenuFocus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/assets/AssetError.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/assets/JsonReader.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiLayout.hpp"
#include "platform/ui/UiPointer.hpp"

namespace rr {
namespace {

struct State {
    bool firstFocusRead = false;
    std::vector<std::string> firstFocus;
    std::vector<std::string> skips;
    Weak<SceneObject> focused;
    std::vector<Weak<SceneObject>> seen;  // the candidates when the focus last settled
    // Controls that had the focus when a panel came over them, the latest last: when the
    // panel goes, the focus goes back to where it was.
    std::vector<Weak<SceneObject>> covered;
};

constexpr size_t kCoveredKept = 8;

State& S() { return EngineState::Current().Get<State>(); }

// The primary controls (and those the focus passes over) are listed beside the window's
// other settings (`ui/desktop.json`'s firstFocus and focusSkips); the window checks that
// file when it opens, so here a fault is only logged.
const std::vector<std::string>& FirstFocusNames() {
    State& s = S();
    if (s.firstFocusRead) return s.firstFocus;
    s.firstFocusRead = true;
    const std::filesystem::path path = AssetPaths::Root() / "ui" / "desktop.json";
    try {
        if (const std::optional<nlohmann::json> json = Assets::ReadJsonFileIfThere(path)) {
            JsonReader reader(*json, path.string());
            if (reader.Has("firstFocus")) s.firstFocus = reader.Strings("firstFocus");
            if (reader.Has("focusSkips")) s.skips = reader.Strings("focusSkips");
        }
    } catch (const AssetError& e) {
        Log::Error(e.what());
    }
    return s.firstFocus;
}

ScrollRect* ScrollAbove(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->Parent())
        if (auto* scroll = o->GetComponent<ScrollRect>(); scroll && scroll->IsActiveAndEnabled()) return scroll;
    return nullptr;
}

bool Within(const SceneObject* object, const SceneObject& ancestor) {
    for (const SceneObject* o = object; o; o = o->Parent())
        if (o == &ancestor) return true;
    return false;
}

// What the mouse could press: the control itself is the topmost widget at its centre, or
// it is an item of a scroll view (maybe scrolled out of sight) that the mouse can reach.
bool Reachable(const World& world, SceneObject& object, glm::vec2 screen) {
    const std::optional<Rect> rect = UiLayout::ScreenRect(object, screen);
    if (!rect || rect->w <= 0.0f || rect->h <= 0.0f) return false;
    const glm::vec2 centre = rect->Center();
    if (UiPointer::HitTest(world, screen, centre) == &object) return true;
    ScrollRect* scroll = ScrollAbove(object.Parent());
    if (!scroll) return false;
    SceneObject& view = scroll->viewport ? *scroll->viewport.Get() : scroll->Obj();
    const std::optional<Rect> viewRect = UiLayout::ScreenRect(view, screen);
    if (!viewRect || viewRect->w < 2.0f || viewRect->h < 2.0f) return false;
    const glm::vec2 inside = glm::clamp(centre, viewRect->Min() + 1.0f, viewRect->Max() - 1.0f);
    return Within(UiPointer::HitTest(world, screen, inside), scroll->Obj());
}

bool Skipped(const SceneObject& object) {
    FirstFocusNames();
    const std::vector<std::string>& skips = S().skips;
    return std::find(skips.begin(), skips.end(), object.Name()) != skips.end();
}

bool Takes(const Selectable& s) {
    return s.IsInteractable() && !Skipped(s.Obj()) && (dynamic_cast<const Button*>(&s) || dynamic_cast<const Toggle*>(&s) ||
                                  dynamic_cast<const Slider*>(&s));
}

// Rows first (centres within half a control's height of each other share a row), then
// left to right.
bool ReadsBefore(const Rect& a, const Rect& b) {
    const float tolerance = std::min(a.h, b.h) * 0.5f;
    if (std::abs(a.Center().y - b.Center().y) > tolerance) return a.Center().y < b.Center().y;
    return a.Center().x < b.Center().x;
}

bool Contains(const std::vector<SceneObject*>& list, const SceneObject* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

bool WasSeen(const State& s, const SceneObject* object) {
    return std::any_of(s.seen.begin(), s.seen.end(), [&](const Weak<SceneObject>& w) { return w.Get() == object; });
}

// The nearest primary control among the candidates; `onlyNew`: one that was not there
// when the focus last settled.
SceneObject* FirstFocusAmong(const std::vector<SceneObject*>& candidates, const State& s, bool onlyNew) {
    for (const std::string& name : FirstFocusNames())
        for (SceneObject* c : candidates)
            if (c->Name() == name && !(onlyNew && WasSeen(s, c))) return c;
    return nullptr;
}

// Moves a scroll view's content so that `object`, one of its items, is wholly in sight.
void ScrollIntoView(SceneObject& object) {
    ScrollRect* scroll = ScrollAbove(object.Parent());
    if (!scroll) return;
    SceneObject& view = scroll->viewport ? *scroll->viewport.Get() : scroll->Obj();
    const glm::vec2 screen = Input::ScreenSize();
    const std::optional<Rect> item = UiLayout::CanvasRect(object, screen);
    const std::optional<Rect> shown = UiLayout::CanvasRect(view, screen);
    if (!item || !shown) return;
    glm::vec2 delta(0.0f);  // canvas units, y up: the content moves by it
    if (item->Max().y > shown->Max().y) delta.y = shown->Max().y - item->Max().y;
    else if (item->Min().y < shown->Min().y) delta.y = shown->Min().y - item->Min().y;
    if (item->Max().x > shown->Max().x) delta.x = shown->Max().x - item->Max().x;
    else if (item->Min().x < shown->Min().x) delta.x = shown->Min().x - item->Min().x;
    if (delta != glm::vec2(0.0f)) scroll->Drag(delta);
}

void FocusOn(State& s, SceneObject* object) {
    s.focused = Weak<SceneObject>(object);
    if (object) ScrollIntoView(*object);
}

// How far `to` lies from `from` going that way (screen pixels, y down), or nothing when it
// lies behind. A control in line (overlapping across the way: the same row for Left and
// Right) always comes before one out of line: then the nearer along the way, and of those
// the nearer across. Out of line, the distance along plus thrice the gap across counts, and
// a control further aside than ahead comes only when there is no other.
std::optional<float> Distance(const Rect& from, const Rect& to, MenuFocus::Direction direction) {
    const glm::vec2 d = to.Center() - from.Center();
    float along = 0.0f, gap = 0.0f, across = 0.0f;
    const bool vertical = direction == MenuFocus::Direction::Up || direction == MenuFocus::Direction::Down;
    if (vertical) {
        along = direction == MenuFocus::Direction::Up ? -d.y : d.y;
        gap = std::max({0.0f, to.Min().x - from.Max().x, from.Min().x - to.Max().x});
        across = std::abs(d.x);
    } else {
        along = direction == MenuFocus::Direction::Left ? -d.x : d.x;
        gap = std::max({0.0f, to.Min().y - from.Max().y, from.Min().y - to.Max().y});
        across = std::abs(d.y);
    }
    if (along <= 1.0f) return std::nullopt;
    constexpr float kOutOfLine = 100000.0f, kAside = 200000.0f;
    if (gap <= 0.0f) return along + 0.1f * across;
    return (across > along ? kAside : kOutOfLine) + along + 3.0f * gap;
}

bool StepSlider(SceneObject& object, MenuFocus::Direction direction) {
    if (direction != MenuFocus::Direction::Left && direction != MenuFocus::Direction::Right) return false;
    auto* slider = object.GetComponent<Slider>();
    if (!slider) return false;
    const float step = slider->WholeNumbers() ? std::max(1.0f, std::round((slider->MaxValue() - slider->MinValue()) / 10.0f))
                                              : (slider->MaxValue() - slider->MinValue()) / 10.0f;
    slider->SetValue(slider->Value() + (direction == MenuFocus::Direction::Left ? -step : step));
    return true;
}

}  // namespace

void MenuFocus::SetFirstFocus(std::vector<std::string> names, std::vector<std::string> skips) {
    State& s = S();
    s.firstFocusRead = true;
    s.firstFocus = std::move(names);
    s.skips = std::move(skips);
}

const std::vector<std::string>& MenuFocus::FirstFocus() { return FirstFocusNames(); }

std::optional<Rect> MenuFocus::ScreenRect(const SceneObject& object) {
    return UiLayout::ScreenRect(object, Input::ScreenSize());
}

std::vector<SceneObject*> MenuFocus::Candidates(World& world) {
    const glm::vec2 screen = Input::ScreenSize();
    std::vector<std::pair<SceneObject*, Rect>> found;
    for (Selectable* s : world.FindComponents<Selectable>()) {
        if (!Takes(*s) || !UiLayout::RootCanvas(s->Obj())) continue;
        if (!Reachable(world, s->Obj(), screen)) continue;
        if (const std::optional<Rect> rect = UiLayout::ScreenRect(s->Obj(), screen)) found.emplace_back(&s->Obj(), *rect);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return ReadsBefore(a.second, b.second); });
    std::vector<SceneObject*> out;
    for (const auto& [object, rect] : found)
        if (!Contains(out, object)) out.push_back(object);
    return out;
}

namespace {

// The latest covered control that shows again, taken off the list with those above it.
SceneObject* Uncovered(State& s, const std::vector<SceneObject*>& candidates) {
    std::erase_if(s.covered, [](const Weak<SceneObject>& w) { return !w.Get(); });
    for (size_t i = s.covered.size(); i-- > 0;) {
        SceneObject* object = s.covered[i].Get();
        if (!Contains(candidates, object) || WasSeen(s, object)) continue;
        s.covered.resize(i);
        return object;
    }
    return nullptr;
}

void Cover(State& s, SceneObject* focused) {
    if (!focused) return;
    std::erase_if(s.covered, [focused](const Weak<SceneObject>& w) { return w.Get() == focused; });
    s.covered.emplace_back(focused);
    if (s.covered.size() > kCoveredKept) s.covered.erase(s.covered.begin());
}

}  // namespace

SceneObject* MenuFocus::Current(World& world) {
    State& s = S();
    const std::vector<SceneObject*> candidates = Candidates(world);
    SceneObject* focused = s.focused.Get();
    const bool lost = !focused || !Contains(candidates, focused);
    SceneObject* next = Uncovered(s, candidates);
    if (!next) next = FirstFocusAmong(candidates, s, true);
    if (!next && lost) next = FirstFocusAmong(candidates, s, false);
    if (!next && lost) next = candidates.empty() ? nullptr : candidates.front();
    if (next && next != focused) {
        if (lost) Cover(s, focused);
        FocusOn(s, next);
    }
    if (!next && lost && focused) {
        Cover(s, focused);
        s.focused.Reset();
    }
    s.seen.clear();
    for (SceneObject* c : candidates) s.seen.emplace_back(c);
    return s.focused.Get();
}

SceneObject* MenuFocus::Focused() { return S().focused.Get(); }

bool MenuFocus::Move(World& world, Direction direction) {
    SceneObject* focused = Current(world);
    if (!focused) return false;
    if (StepSlider(*focused, direction)) return true;
    const std::vector<SceneObject*> candidates = Candidates(world);
    SceneObject* next = nullptr;
    if (direction == Direction::Next || direction == Direction::Previous) {
        const auto it = std::find(candidates.begin(), candidates.end(), focused);
        const long n = long(candidates.size());
        const long at = it - candidates.begin();
        if (n < 2 || it == candidates.end()) return false;
        next = candidates[size_t((at + (direction == Direction::Next ? 1 : n - 1)) % n)];
    } else {
        const std::optional<Rect> from = ScreenRect(*focused);
        float best = std::numeric_limits<float>::max();
        for (SceneObject* c : candidates) {
            if (c == focused || !from) continue;
            const std::optional<Rect> to = ScreenRect(*c);
            const std::optional<float> d = to ? Distance(*from, *to, direction) : std::nullopt;
            if (d && *d < best) {
                best = *d;
                next = c;
            }
        }
    }
    if (!next) return false;
    FocusOn(S(), next);
    return true;
}

bool MenuFocus::Press(World& world) {
    SceneObject* focused = Current(world);
    if (!focused) return false;
    if (EventSystem::Instance) EventSystem::Instance->SetSelectedObject(focused);
    if (auto* button = focused->GetComponent<Button>()) return button->Click();
    if (auto* toggle = focused->GetComponent<Toggle>()) return toggle->Click();
    return false;
}

void MenuFocus::Follow(World& world, SceneObject* object) {
    if (object && Contains(Candidates(world), object)) S().focused = Weak<SceneObject>(object);
}

void MenuFocus::Reset() { S() = State{}; }

}  // namespace rr
