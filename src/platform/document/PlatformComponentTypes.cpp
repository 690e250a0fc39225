/*
 * Tells ComponentTypes which keys a scene document may write for each built-in component and how a
 * value reaches the live object. A key bound straight to a member is plain data; a setter lambda
 * runs where a value must be checked, converted or handed to the component's own code, and an
 * event lambda turns a DocumentAction into a listener. Values that need the sprite book or other
 * objects go through the DocumentScope of the current build, which binds object names only after
 * the whole tree exists. Register is the one entry point and runs the group functions once per
 * process; the lambdas act later, when a document is built.
 */
#include "platform/document/PlatformComponentTypes.hpp"

#include <algorithm>
#include <mutex>

#include "platform/animation/Animator.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/document/ComponentTypes.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/render/SceneLook.hpp"
#include "platform/sound/AudioListener.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/ToggleGroup.hpp"
#include "platform/vehicle_kit/MobileControls.hpp"
#include "platform/vehicle_kit/MobileDriveButton.hpp"
#include "platform/vehicle_kit/MobileSteeringWheel.hpp"

namespace rr {
namespace {

void DeclareUi() {
    // The strings are the spelling used in documents and the member pointers say where the value
    // lands, so renaming a member leaves documents alone while changing a string breaks those that
    // use it.
    ComponentTypes::Declare<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    ComponentTypes::Declare<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortOrder", &Canvas::sortOrder);
    // Declared without keys: the entry only makes the type name known, so a document can put one
    // on an object but finds nothing here to set.
    ComponentTypes::Declare<EventSystem>("EventSystem");
    ComponentTypes::Declare<Image>("Image")
        .Setter("sprite",
                [](Image& image, const JsonReader& r, DocumentScope& scope) {
                    // Checked before the assignment, so a sprite name the book does not list is
                    // reported at its place in the document and never reaches the image.
                    scope.CheckSprite(r);
                    image.sprite = r.AsString();
                })
        .Field("color", &Image::color)
        .Enum("fillMethod", &Image::fillMethod,
              {{"none", ImageFillMethod::None},
               {"horizontal", ImageFillMethod::Horizontal},
               {"vertical", ImageFillMethod::Vertical},
               {"radial", ImageFillMethod::Radial}})
        .Setter("fillAmount", [](Image& image, const JsonReader& r, DocumentScope&) { image.SetFillAmount(r.AsFloat()); })
        .Field("raycastTarget", &Image::raycastTarget);
    ComponentTypes::Declare<Text>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Enum("alignment", &Text::alignment,
              {{"upperLeft", TextAlignment::UpperLeft},
               {"upperCenter", TextAlignment::UpperCenter},
               {"upperRight", TextAlignment::UpperRight},
               {"middleLeft", TextAlignment::MiddleLeft},
               {"middleCenter", TextAlignment::MiddleCenter},
               {"middleRight", TextAlignment::MiddleRight},
               {"lowerLeft", TextAlignment::LowerLeft},
               {"lowerCenter", TextAlignment::LowerCenter},
               {"lowerRight", TextAlignment::LowerRight}});
}

void DeclareControls() {
    ComponentTypes::Declare<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Event("onClick", [](Button& button, DocumentAction action, const std::vector<std::string>& calls) {
            // The listener keeps its own copy of the action, because the parameter is gone by the
            // time a click arrives. A click has no value to pass on, hence nullopt.
            button.AddListener([action] { action(std::nullopt); });
            // The text of each call, such as "MainMenu.PlayLevel", is recorded beside the
            // listener, since a std::function cannot tell what it is going to call.
            for (const std::string& call : calls) button.DescribeCall(call);
        });
    // The two events add separate listeners, so a toggle that declares both runs both when it
    // turns on: onValueChanged passes true and onTurnedOn passes no value. When it turns off, only
    // the onValueChanged action runs, with false.
    ComponentTypes::Declare<Toggle>("Toggle")
        .Field("interactable", &Toggle::interactable)
        .Setter("isOn", [](Toggle& toggle, const JsonReader& r, DocumentScope&) { toggle.SetIsOnWithoutNotify(r.AsBool()); })
        .Setter("group",
                [](Toggle& toggle, const JsonReader& r, DocumentScope& scope) {
                    // The group may sit on an object that is not built yet, so only the request is
                    // stored here and the lambda runs from DocumentScope::Finish. It holds the
                    // toggle by reference, so the toggle must still exist at that point. A target
                    // without a ToggleGroup gives back a problem text and leaves the toggle's
                    // group unset by this key.
                    scope.DeferReference(toggle, r, [&toggle](SceneObject& target) -> std::string {
                        auto* group = target.GetComponent<ToggleGroup>();
                        if (!group) return "object \"" + target.Name() + "\" has no ToggleGroup";
                        toggle.SetGroup(group);
                        return {};
                    });
                })
        .Event("onValueChanged",
               [](Toggle& toggle, DocumentAction action, const std::vector<std::string>&) { toggle.AddListener([action](bool on) { action(OpArg(on)); }); })
        // Only the toggle turned on calls; the others going off say nothing (a mode switch).
        .Event("onTurnedOn", [](Toggle& toggle, DocumentAction action, const std::vector<std::string>&) {
            toggle.AddListener([action](bool on) {
                if (on) action(std::nullopt);
            });
        });
    ComponentTypes::Declare<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    // Limits, whole-number mode and value go through Slider's own setters instead of straight into
    // members. The event wraps the new float in an OpArg, which lets a call written without
    // arguments receive it: a change to 0.4 runs the action with 0.4.
    ComponentTypes::Declare<Slider>("Slider")
        .Field("interactable", &Slider::interactable)
        .Setter("minValue", [](Slider& s, const JsonReader& r, DocumentScope&) { s.SetMinValue(r.AsFloat()); })
        .Setter("maxValue", [](Slider& s, const JsonReader& r, DocumentScope&) { s.SetMaxValue(r.AsFloat()); })
        .Setter("wholeNumbers", [](Slider& s, const JsonReader& r, DocumentScope&) { s.SetWholeNumbers(r.AsBool()); })
        .Setter("value", [](Slider& s, const JsonReader& r, DocumentScope&) { s.SetValueWithoutNotify(r.AsFloat()); })
        .Event("onValueChanged",
               [](Slider& slider, DocumentAction action, const std::vector<std::string>&) { slider.AddListener([action](float v) { action(OpArg(v)); }); });
    ComponentTypes::Declare<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical);
}

// Every operation an animation event names must be one a component declares.
void CheckEvents(const AnimatorController& controller, const JsonReader& where) {
    // The flags say that the arguments count as given, even when the list is empty, and that no
    // control value will fill a gap: an animation event has only what its controller file wrote. A
    // bad operation is reported at `where`, the document's "controller" value, although the event
    // itself stands in the controller file.
    for (const AnimatorState& state : controller.States())
        for (const AnimationEvent& event : state.events)
            DocumentScope::CheckOperation(where, event.operation, event.args, true, false);
}

// Lets a document write either a fixed number or a pair: [0.5, 1.5] becomes {0.5, 1.5} in the
// order written, while a plain 2 converts to a ParticleRange through its single-number form.
ParticleRange ReadRange(const JsonReader& r) {
    if (r.Json().is_array()) {
        const glm::vec2 range = r.AsVec2();
        return {range.x, range.y};
    }
    return r.AsFloat();
}

void DeclareAnimationAndEffects() {
    ComponentTypes::Declare<Animator>("Animator")
        .Field("speed", &Animator::speed)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Field("keepStateOnDisable", &Animator::keepStateOnDisable)
        .Setter("controller", [](Animator& animator, const JsonReader& r, DocumentScope&) {
            // Loading, checking and setting must stay in this order: a controller with an unknown
            // operation fails before the animator receives it, and the pointer is empty once it
            // has been moved. Each "controller" value read makes its own shared object.
            auto controller = std::make_shared<const AnimatorController>(Assets::LoadFile<AnimatorController>(r.AsString()));
            CheckEvents(*controller, r);
            animator.SetController(std::move(controller));
        });
    // Builds a setter for one ParticleRange member, so the three start ranges share the same
    // reading rule. The inner lambda copies the member pointer, because it outlives this call.
    auto range = [](ParticleRange ParticleSystem::*member) {
        return [member](ParticleSystem& p, const JsonReader& r, DocumentScope&) { p.*member = ReadRange(r); };
    };
    ComponentTypes::Declare<ParticleSystem>("ParticleSystem")
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Setter("bursts",
                [](ParticleSystem& p, const JsonReader& r, DocumentScope&) {
                    // The list from the document replaces the earlier bursts as a whole. An entry
                    // {"count": 20} becomes a burst at time 0 with 20 particles; a key other than
                    // the two allowed ones is refused, which catches misspellings.
                    p.bursts = r.AsArray([](JsonReader& b) {
                        b.AllowOnly({"time", "count"});
                        return ParticleBurst{b.Float("time", 0.0f), b.Int("count")};
                    });
                })
        .Setter("startLifetime", range(&ParticleSystem::startLifetime))
        .Setter("startSpeed", range(&ParticleSystem::startSpeed))
        .Setter("startSize", range(&ParticleSystem::startSize))
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Enum("shape", &ParticleSystem::shape,
              {{"point", EmitterShape::Point}, {"sphere", EmitterShape::Sphere}, {"cone", EmitterShape::Cone}})
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Enum("simulationSpace", &ParticleSystem::simulationSpace,
              {{"local", SimulationSpace::Local}, {"world", SimulationSpace::World}})
        .Setter("maxParticles",
                [](ParticleSystem& p, const JsonReader& r, DocumentScope&) {
                    // Read as a signed int so that a negative number can still be seen. After the
                    // cast to size_t, -1 would have become the largest possible count. Zero is
                    // accepted.
                    const int count = r.AsInt();
                    if (count < 0) r.Fail("must not be negative");
                    p.maxParticles = static_cast<size_t>(count);
                })
        .Setter("seed", [](ParticleSystem& p, const JsonReader& r, DocumentScope&) {
            // The same sign test as for maxParticles: unchecked, -1 would turn into the seed
            // 4294967295. Because the value passes through an int, the upper half of the uint32
            // range cannot be written in a document.
            const int seed = r.AsInt();
            if (seed < 0) r.Fail("must not be negative");
            p.seed = static_cast<std::uint32_t>(seed);
        });
}

void DeclareRenderAndSound() {
    ComponentTypes::Declare<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("depth", &Camera::depth)
        .Field("clearColor", &Camera::clearColor);
    ComponentTypes::Declare<Light>("Light")
        .Enum("kind", &Light::kind, {{"directional", LightKind::Directional}, {"point", LightKind::Point}})
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
    ComponentTypes::Declare<MeshRenderer>("MeshRenderer")
        .Enum("shape", &MeshRenderer::shape,
              {{"box", MeshShape::Box},
               {"wedge", MeshShape::Wedge},
               {"cylinder", MeshShape::Cylinder},
               {"sphere", MeshShape::Sphere},
               {"plane", MeshShape::Plane}})
        .Field("size", &MeshRenderer::size)
        .Field("color", &MeshRenderer::color)
        .Field("unlit", &MeshRenderer::unlit)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("drawLast", &MeshRenderer::drawLast)
        .Field("uvScale", &MeshRenderer::uvScale)
        // A texture by its recipe's name (assets/textures/<name>.json), made when first drawn.
        .Setter("texture", [](MeshRenderer& m, const JsonReader& r, DocumentScope&) {
            const std::string name = r.AsString();
            // The name becomes part of a file path, so it is held to lower-case letters, digits,
            // '_' and '-'. "track_01" passes, while "Track", "track.json", "ui/track" and the
            // empty string are refused; the explicit empty test is needed because all_of is true
            // for an empty range.
            const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
            });
            if (!plain) r.Fail("must name a texture recipe (letters, digits, '_' and '-'), got \"" + name + "\"");
            // An AssetError from the library is raised again through the reader, so the message
            // points at the "texture" value in this document and still carries the first reason.
            // Other exception types pass through unchanged.
            try {
                m.texture = TextureLibrary::Get(name);
            } catch (const AssetError& e) {
                r.Fail(std::string("no texture \"") + name + "\": " + e.what());
            }
        });
    // These keys reach through the component's `look` member into its RenderSettings, so documents
    // write "fogStart" directly on the component and not inside a nested "look" object.
    ComponentTypes::Declare<SceneLook>("SceneLook")
        .Field("skyTop", &SceneLook::look, &RenderSettings::skyTop)
        .Field("skyHorizon", &SceneLook::look, &RenderSettings::skyHorizon)
        .Field("ambient", &SceneLook::look, &RenderSettings::ambient)
        .Field("fogColor", &SceneLook::look, &RenderSettings::fogColor)
        .Field("fogStart", &SceneLook::look, &RenderSettings::fogStart)
        .Field("fogEnd", &SceneLook::look, &RenderSettings::fogEnd);
    ComponentTypes::Declare<AudioListener>("AudioListener");
}

void DeclareDrivingControls() {
    ComponentTypes::Declare<MobileControls>("MobileControls")
        .Field("steeringButtons", &MobileControls::steeringButtons)
        .Field("steeringWheel", &MobileControls::steeringWheel)
        .Field("panel", &MobileControls::panel);
    // One component type serves all six controls, and the word alone decides which one a button
    // holds. A DriveControl added to the enum cannot be written in documents until it has a row
    // here.
    ComponentTypes::Declare<MobileDriveButton>("MobileDriveButton")
        .Enum("control", &MobileDriveButton::control,
              {{"gas", DriveControl::Gas},
               {"brake", DriveControl::Brake},
               {"left", DriveControl::Left},
               {"right", DriveControl::Right},
               {"handbrake", DriveControl::Handbrake},
               {"boost", DriveControl::Boost}});
    ComponentTypes::Declare<MobileSteeringWheel>("MobileSteeringWheel")
        .Field("maxAngle", &MobileSteeringWheel::maxAngle)
        .Field("returnSpeed", &MobileSteeringWheel::returnSpeed);
}

}  // namespace

// With call_once, the first caller runs the declarations and callers on other threads wait for
// them to finish, so none goes on with half the types declared. A new group function must be
// called here, because the anonymous namespace hides it from other files.
void PlatformComponentTypes::Register() {
    static std::once_flag once;
    std::call_once(once, [] {
        DeclareUi();
        DeclareControls();
        DeclareAnimationAndEffects();
        DeclareRenderAndSound();
        DeclareDrivingControls();
    });
}

}  // namespace rr
