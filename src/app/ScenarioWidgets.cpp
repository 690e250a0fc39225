/*
 * Finds widgets by object name and works them for scripts, and describes objects as JSON for the
 * state report. The acting functions share one search, which takes the first widget of the wanted
 * type that accepts input, and return an empty string or the reason for refusing. The describing
 * functions only read, adding keys to an entry the caller owns.
 */
#include "app/ScenarioWidgets.hpp"

#include "app/StateReport.hpp"
#include "platform/sound/AudioSource.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiLayout.hpp"
#include "platform/ui/UiPointer.hpp"

namespace rr {
namespace {

constexpr glm::vec2 kReferenceScreen{1280.0f, 720.0f};


// Objects with that name, the scene loaded last first, the survivors last.
std::vector<SceneObject*> Named(World& world, const std::string& name) {
    std::vector<Scene*> scenes = world.LoadedScenes();
    std::vector<SceneObject*> found;
    auto collect = [&](Scene& scene) {
        scene.ForEachObject([&](SceneObject& o) {
            if (o.Name() == name) found.push_back(&o);
        });
    };
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) collect(**it);
    collect(world.SurvivorsScene());
    return found;
}

// The first widget of type T on an object with that name that takes input; otherwise why not.
template <class T>
T* Pick(World& world, const std::string& name, const char* kind, std::string& error) {
    // Separates a wrong name from a widget that exists but cannot be used now. Objects with the
    // name but without this widget are passed over, so a label may share its button's name, and a
    // disabled widget does not hide a usable one found later.
    bool seen = false;
    for (SceneObject* o : Named(world, name)) {
        T* widget = o->GetComponent<T>();
        if (!widget) continue;
        seen = true;
        if (widget->IsInteractable()) return widget;
    }
    error = seen ? std::string(kind) + " \"" + name + "\" is not active and interactable"
                 : std::string("no ") + kind + " named \"" + name + "\"";
    return nullptr;
}

}  // namespace

std::string ScenarioWidgets::Click(World& world, const std::string& name, const FrameRunner& frame) {
    std::string error;
    Button* button = Pick<Button>(world, name, "button", error);
    if (!button) return error;
    // Held weakly because the object may be gone by the time the frame calls back. The press is
    // then left out and the click still reports success.
    Weak<SceneObject> target(&button->Obj());
    frame([&] {
        if (SceneObject* o = target.Get()) UiPointer::ClickObject(*o);
    });
    return {};
}

std::string ScenarioWidgets::SetSlider(World& world, const std::string& name, float value) {
    std::string error;
    rr::Slider* slider = Pick<rr::Slider>(world, name, "slider", error);
    if (!slider) return error;
    // No range check is made here; the number goes to the slider as the script gave it.
    slider->SetValue(value);
    return {};
}

std::string ScenarioWidgets::SetToggle(World& world, const std::string& name, bool on) {
    std::string error;
    rr::Toggle* toggle = Pick<rr::Toggle>(world, name, "toggle", error);
    if (!toggle) return error;
    // Sets the state and does not flip it, so asking for `on` twice asks for the same thing both
    // times.
    toggle->SetIsOn(on);
    return {};
}

void ScenarioWidgets::Describe(SceneObject& object, nlohmann::ordered_json& entry) {
    if (auto* text = object.GetComponent<Text>()) entry["text"] = text->text;
    if (auto* image = object.GetComponent<Image>()) entry["fill"] = StateReport::Tidy(image->FillAmount());
    // This is the widget's own field, not the IsInteractable() test that Pick uses, so it does not
    // by itself tell whether a click would be accepted.
    if (auto* selectable = object.GetComponent<Selectable>()) entry["interactable"] = selectable->interactable;
    if (auto* toggle = object.GetComponent<rr::Toggle>()) entry["isOn"] = toggle->IsOn();
    if (auto* slider = object.GetComponent<rr::Slider>()) entry["value"] = StateReport::Tidy(slider->Value());
}

// False means the object has no rectangle to report, and the entry is then left untouched.
// Otherwise `rect` is written as x, y, width, height, and `calls` is added only for a button that
// has some.
bool ScenarioWidgets::DescribeLayout(SceneObject& object, nlohmann::ordered_json& entry) {
    if (!object.GetComponent<RectTransform>()) return false;
    // In reference units (a 1280 x 720 screen, origin bottom-left), whatever the window.
    auto rect = UiLayout::CanvasRect(object, kReferenceScreen);
    if (!rect) return false;
    entry["rect"] = {StateReport::Tidy(rect->x), StateReport::Tidy(rect->y), StateReport::Tidy(rect->w),
                     StateReport::Tidy(rect->h)};
    if (auto* button = object.GetComponent<rr::Button>(); button && !button->Calls().empty()) entry["calls"] = button->Calls();
    return true;
}

std::vector<std::string> ScenarioWidgets::TakeStartedSounds() { return AudioSource::TakeStartedEffects(); }

nlohmann::ordered_json ScenarioWidgets::Music(World&) {
    AudioSource* music = AudioSource::MusicSource();
    // No music source gives a JSON null for the whole entry, while a source without a clip still
    // gives an object, with only `clip` null.
    if (!music) return nullptr;
    nlohmann::ordered_json state;
    state["clip"] = music->clip ? nlohmann::ordered_json(music->clip->Name()) : nlohmann::ordered_json(nullptr);
    state["playing"] = music->IsPlaying();
    state["volume"] = StateReport::Tidy(music->Volume());
    return state;
}

}  // namespace rr
