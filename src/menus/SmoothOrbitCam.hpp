#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/assets/JsonReader.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class SceneObject;

// A camera that circles a target: a finger or the left mouse button orbits it, a pinch or
// the wheel zooms, two fingers or the right mouse button pan, and left alone it orbits
// slowly by itself. Every move eases towards where the input asked, so the view glides.
//
// In the menu, dragging across the garage hides the garage's controls and the back button
// until the finger lifts, so only the car is on screen; a drag over any other panel leaves
// the panels alone.
class SmoothOrbitCam : public Component {
public:
    static inline thread_local SmoothOrbitCam* Instance = nullptr;

    Weak<SceneObject> target;
    // The point looked at, from the target's origin (a car's origin is at road level).
    glm::vec3 targetOffset{0.0f, 0.6f, 0.0f};

    float distance = 6.5f;
    float minDistance = 3.5f;
    float maxDistance = 11.0f;
    // Degrees of orbit per screen pixel dragged.
    float xSpeed = 0.3f;
    float ySpeed = 0.2f;
    // Pitch limits, degrees above the horizon: never under the floor, never straight down.
    float yMinLimit = 3.0f;
    float yMaxLimit = 55.0f;
    // Metres of zoom per wheel step, and per pixel of pinch.
    float zoomSpeed = 0.6f;
    float pinchSpeed = 0.02f;
    // Metres of pan per pixel, and how far the view may leave the target.
    float panSpeed = 0.01f;
    float maxPan = 2.0f;
    // Degrees per second of the idle orbit, which starts after this many seconds alone.
    float autoOrbitSpeed = 10.0f;
    float autoOrbitDelay = 3.0f;
    // How fast the view catches up with the input (per second; higher is snappier).
    float damping = 8.0f;

    // While either is set a finger orbits nothing and hides no panel: NoObjectsBetween by
    // the scene, uiBlocking while the touch began on a control.
    bool NoObjectsBetween = false;
    bool uiBlocking = false;
    // A drag of the first finger is in progress.
    bool isTouchEnabled = false;

    // Where the input asks the view to be (degrees, metres); the view eases there.
    float TargetYaw() const { return wantYaw_; }
    float TargetPitch() const { return wantPitch_; }
    float TargetDistance() const { return wantDistance_; }
    glm::vec3 TargetPan() const { return wantPan_; }
    float Yaw() const { return yaw_; }
    float Pitch() const { return pitch_; }
    float CurrentDistance() const { return distance_; }

    // The tunable figures above, from a camera file such as cameras/garage_orbit.json
    // (every field optional; an absent one keeps its current value).
    void ReadTuning(JsonReader& reader);
    // Reads `file`; a file that cannot be used gets one error line and changes nothing.
    void LoadTuning(const std::string& file);

    // Sets the view at once (no easing), e.g. when the scene is built.
    void SetView(float yaw, float pitch, float distance);
    // Puts the camera where the current view says.
    void ApplyView();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    void FirstTouchRule();
    void ReadTouches();
    void ReadMouse();
    void Orbit(glm::vec2 pixels);
    void Zoom(float metres);
    void Pan(glm::vec2 pixels);
    void AutoOrbit(float dt);
    glm::vec3 Pivot() const;

    float yaw_ = 0.0f, pitch_ = 15.0f, distance_ = 6.5f;
    float wantYaw_ = 0.0f, wantPitch_ = 15.0f, wantDistance_ = 6.5f;
    glm::vec3 pan_{0.0f}, wantPan_{0.0f};
    float idle_ = 0.0f;
    glm::vec2 lastMouse_{0.0f};
    bool mouseTracked_ = false;
    float lastPinch_ = -1.0f;
    glm::vec2 lastMidpoint_{0.0f};
};

}  // namespace rr
