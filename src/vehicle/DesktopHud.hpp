#pragma once

#include <glm/vec3.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/vehicle_kit/RoutePoint.hpp"
#include "vehicle/RouteLine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"

namespace rr {

class Image;
class Text;

// The HUD of a player at a keyboard or a pad. While the last input came from keys or a pad
// the on-screen driving controls hide and `DesktopHudPanel` shows the run as it goes: the
// lives left, the car's speed, its boost charge and how far along the track it is. A touch
// or a mouse press brings the on-screen controls back (and hides the panel). The first
// drive of a save shows `ControlsHint` for `hintSeconds`, the keys or pad buttons in use;
// the pause panel's `PauseControlsHintText` shows the same. Works in both editions' runs.
class DesktopHud : public Component {
public:
    static inline thread_local DesktopHud* Instance = nullptr;
    // Set in the save once the first drive's hint has shown.
    static constexpr const char* kHintShownKey = "controlsHintShown";

    Weak<SceneObject> DesktopHudPanel;
    Weak<Text> LivesText;
    Weak<Text> SpeedText;  // left out where the run shows its own speed
    Weak<Image> BoostFill;
    Weak<Image> ProgressFill;
    Weak<Text> ProgressText;
    Weak<SceneObject> ControlsHint;
    Weak<Text> ControlsHintText;
    Weak<Text> PauseControlsHintText;
    float hintSeconds = 8.0f;

    // What the panel shows, as the run stands now.
    bool Shown() const;
    int Lives() const { return lives_; }
    float Kmh() const { return kmh_; }
    float Boost() const { return boost_; }
    float Progress() const { return progress_; }
    bool HintShown() const;
    // The keys (or, after pad input, the pad controls) for driving, pausing and resetting,
    // as one line: "UP/W DRIVE   DOWN/S BRAKE   ...".
    static std::string ControlsText();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnStart() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    Routine HintOnFirstDrive();
    void Measure();
    float ProgressToFinish(const std::vector<RoutePoint>& route, glm::vec3 at);
    void Fill() const;
    const std::string& HintText();  // ControlsText, worked out again only when it may change

    int lives_ = 0;
    float kmh_ = 0.0f;
    float boost_ = 0.0f;
    float progress_ = 0.0f;
    // The route last measured, as a line, and where the finish line lies along it.
    std::optional<RouteLine> line_;
    const std::vector<RoutePoint>* measuredRoute_ = nullptr;
    size_t measuredPoints_ = 0;
    float finishAlong_ = 0.0f;
    std::string hintText_;
    std::uint64_t hintTextAt_ = 0;  // the save's revision the hint was written at
    bool hintTextForPad_ = false;
};

}  // namespace rr
