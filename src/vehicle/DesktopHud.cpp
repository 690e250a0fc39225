/*
 * Drives the desktop panel from the last input device, once a frame: OnFrame picks the control
 * scheme, shows or hides the panel and, with keys or a pad in use, has Measure copy the run's
 * state into members that Fill then writes to the widgets. A routine started in OnStart runs
 * beside this and shows the first-drive hint, whose text OnFrame keeps up to date while it is
 * visible. Both hint labels take their refreshed text from one cached string. Runs of either
 * edition are read through their static instances, so each lookup copes with neither being there.
 */
#include "vehicle/DesktopHud.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "classic_run/GamePlayMasterControl.hpp"
#include "classic_run/LevelHandler.hpp"
#include "level_run/Gameplay.hpp"
#include "level_run/Level.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/InputBindings.hpp"
#include "platform/ui/Text.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "platform/vehicle_kit/VehicleSceneManager.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"
#include "vehicle/RouteLine.hpp"

namespace rr {
namespace {

// False for touch and mouse, and also before there has been any input.
bool AtKeysOrPad() {
    const InputDevice device = Input::LastDevice();
    return device == InputDevice::Keyboard || device == InputDevice::Gamepad;
}

std::string Upper(std::string text) {
    // The cast to unsigned char matters: toupper is undefined for a negative char, which a
    // non-ASCII letter in a label can be.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// "UP/W" for keys, "RIGHTTRIGGER" for the pad; "" when nothing is bound. The other key is
// told only when it is a single key cap (W, P), to keep the line short.
std::string Controls(InputAction action, bool pad) {
    using Slot = InputBindings::Slot;
    if (pad) return Upper(InputBindings::Label(action, Slot::Pad));
    const std::string key = InputBindings::Label(action, Slot::Key), alt = InputBindings::Label(action, Slot::AltKey);
    if (key.empty()) return Upper(alt);
    return Upper(alt.size() == 1 ? key + "/" + alt : key);
}

const std::vector<RoutePoint>* Route() {
    if (Level::Instance) return &Level::Instance->route;
    if (LevelHandler::Instance) return &LevelHandler::Instance->route;
    return nullptr;
}

// One kind of run keeps a count, floored at 0 here; the other only knows whether its second life
// is used, so it reads 2 before that and 1 after. With no run it is 0.
int LivesLeft() {
    if (const Gameplay* run = Gameplay::Instance) return std::max(0, run->RemainingLives());
    if (const GamePlayMasterControl* run = GamePlayMasterControl::instance) return run->SecondLifeUsed() ? 1 : 2;
    return 0;
}

}  // namespace

void DesktopHud::OnCreated() { Instance = this; }

// The check keeps a newer HUD's pointer when the old one is destroyed after the new one was
// created.
void DesktopHud::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void DesktopHud::OnStart() { StartRoutine(HintOnFirstDrive()); }

// Hiding the HUD (a pause, a wreck) stops the hint's routine: the hint goes with it rather
// than stay up for the rest of the run.
void DesktopHud::OnDisabled() { Show(ControlsHint, false); }

// Asks for the whole hierarchy, so a panel under a hidden parent counts as not shown.
bool DesktopHud::Shown() const {
    const SceneObject* panel = DesktopHudPanel.Get();
    return panel && panel->ActiveInHierarchy();
}

bool DesktopHud::HintShown() const {
    const SceneObject* hint = ControlsHint.Get();
    return hint && hint->ActiveInHierarchy();
}

std::string DesktopHud::ControlsText() {
    const bool pad = Input::LastDevice() == InputDevice::Gamepad;
    std::string steer = pad ? Upper(InputBindings::Label(InputAction::SteerLeft, InputBindings::Slot::Pad))
                            : Controls(InputAction::SteerLeft, false) + " " + Controls(InputAction::SteerRight, false);
    // One stick steers both ways, so the left label without its direction sign stands for both:
    // "X-" becomes "X". The size check keeps a label that is nothing but the sign.
    if (pad && steer.size() > 1 && (steer.back() == '-' || steer.back() == '+')) steer.pop_back();  // the stick
    const std::pair<std::string, const char*> parts[] = {
        {Controls(InputAction::Throttle, pad), "DRIVE"}, {Controls(InputAction::Brake, pad), "BRAKE"},
        {steer, "STEER"}, {Controls(InputAction::Boost, pad), "BOOST"},
        {Controls(InputAction::Handbrake, pad), "HANDBRAKE"}, {Controls(InputAction::Camera, pad), "CAMERA"},
        {Controls(InputAction::Pause, pad), "PAUSE"}, {Controls(InputAction::Reset, pad), "RESET"},
    };
    std::string text;
    // Steering joins two key labels with a space, so a lone space means that neither side is
    // bound, and the entry is dropped like an empty one.
    for (const auto& [how, what] : parts)
        if (!how.empty() && how != " ") text += (text.empty() ? "" : "   ") + how + " " + what;
    return text;
}

const std::string& DesktopHud::HintText() {
    const bool pad = Input::LastDevice() == InputDevice::Gamepad;
    const std::uint64_t revision = PreferenceStore::Revision();
    // The text depends on the bindings and on the kind of device, so a change of either the save's
    // revision or the device rebuilds it; other frames reuse the string.
    if (hintTextAt_ != revision || hintTextForPad_ != pad) {
        hintText_ = ControlsText();
        hintTextAt_ = revision;
        hintTextForPad_ = pad;
    }
    return hintText_;
}

Routine DesktopHud::HintOnFirstDrive() {
    co_await WaitUntil([] {
        const CarController* car = VehicleSceneManager::ActivePlayerVehicle();
        return car && car->canControl;
    });
    if (PreferenceStore::GetInt(kHintShownKey, 0) != 0) co_return;
    // Marked before the hint appears, so a hint cut short by hiding the HUD still counts as shown
    // and does not return on the next drive.
    PreferenceStore::SetInt(kHintShownKey, 1);
    if (Text* label = ControlsHintText.Get()) label->text = ControlsText();
    Show(ControlsHint, true);
    co_await WaitRealtime(hintSeconds);
    Show(ControlsHint, false);
}

void DesktopHud::OnFrame() {
    const bool desktop = AtKeysOrPad();
    // The on-screen controls follow the device: keys and pads drive without them.
    if (Input::LastDevice() != InputDevice::None)
        VehicleSettings::SetController(desktop ? ControllerType::Keyboard : ControllerType::Mobile);
    Show(DesktopHudPanel, desktop);
    // Written even while the pause panel is hidden, so its text is already right when it opens.
    Text* pause = PauseControlsHintText.Get();
    if (pause) pause->text = HintText();
    // The pause panel lists the keys itself, right beside where the hint sits.
    if (pause && pause->Obj().ActiveInHierarchy()) Show(ControlsHint, false);
    if (HintShown())
        if (Text* label = ControlsHintText.Get()) label->text = HintText();
    // Under touch the measured values stay as they were, since nothing on the panel is visible;
    // the first desktop frame measures them afresh.
    if (!desktop) return;
    Measure();
    Fill();
}

// Without a car, speed and boost fall to 0, but progress keeps its last value. A negative speed
// reads as 0.
void DesktopHud::Measure() {
    lives_ = LivesLeft();
    const CarController* car = VehicleSceneManager::ActivePlayerVehicle();
    kmh_ = car ? std::max(0.0f, car->speed) : 0.0f;
    boost_ = car ? std::clamp(car->nosAmount, 0.0f, 1.0f) : 0.0f;
    const std::vector<RoutePoint>* route = Route();
    if (car && route) progress_ = ProgressToFinish(*route, car->Obj().Position());
}

// The route runs on past the finish line, so the finish, not the route's end, is 100 %.
float DesktopHud::ProgressToFinish(const std::vector<RoutePoint>& route, glm::vec3 at) {
    // The route's address and point count stand in for comparing its points. Building the line and
    // finding the finish happen only when one of them changes, so a finish object moved later is
    // not noticed.
    if (&route != measuredRoute_ || route.size() != measuredPoints_ || !line_) {
        measuredRoute_ = &route;
        measuredPoints_ = route.size();
        line_.emplace(route);
        const World* world = World::Current();
        const SceneObject* finish = world ? world->FindObject("FinishLine") : nullptr;
        finishAlong_ = finish ? line_->NearestAlong(finish->Position()) : line_->Length();
    }
    // A finish at the very start would divide by zero, so the whole line is the measure then.
    // Otherwise, with the finish 400 m along a 500 m route, a car at 300 m has 0.75, and beyond
    // 400 m it stays at 1.
    if (finishAlong_ <= 0.0f) return line_->Progress(at);
    return std::clamp(line_->NearestAlong(at) / finishAlong_, 0.0f, 1.0f);
}

void DesktopHud::Fill() const {
    if (Text* label = LivesText.Get()) label->text = "LIVES " + std::to_string(lives_);
    if (Text* label = SpeedText.Get()) label->text = std::to_string(int(std::lround(kmh_))) + " KM/H";
    if (Image* gauge = BoostFill.Get()) gauge->SetFillAmount(boost_);
    if (Image* gauge = ProgressFill.Get()) gauge->SetFillAmount(progress_);
    // Rounded to the nearest whole per cent: 0.756 shows as 76%.
    if (Text* label = ProgressText.Get()) label->text = std::to_string(int(std::lround(progress_ * 100.0f))) + "%";
}

}  // namespace rr
