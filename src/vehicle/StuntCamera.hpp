#pragma once

#include "platform/vehicle_kit/ChaseCamera.hpp"

namespace rr {

class StuntCar;

// The game's chase camera: the kit's modes plus Finish (6), which stands where it is and
// keeps the car in view; in third person it backs off and rises while the car is in the air,
// and further still over a wreck, always gliding, never jumping. In first person it rides over
// the bonnet (BonnetView) rather than in the seat, where the car's own body would fill the view.
class StuntCamera : public ChaseCamera {
public:
    static constexpr CameraMode Finish = static_cast<CameraMode>(6);
    static constexpr float kDefaultInAirTPSDistance = 8.0f;
    static constexpr float kDefaultInAirTPSHeight = 3.0f;
    // Over a wreck the camera stands this much further back and higher than in the air.
    static constexpr float kWreckedExtra = 2.0f;
    static constexpr float kWreckedRate = 3.0f;

    static inline thread_local StuntCamera* Instance = nullptr;

    // The normal third-person distance and height (TPSDistance and TPSHeight at creation).
    float OriginalTPSDistance = 6.0f;
    float OriginalTPSHeight = 2.0f;
    float InAirTPSDistance = kDefaultInAirTPSDistance;
    float InAirTPSHeight = kDefaultInAirTPSHeight;

    // The target as the game's car, or nullptr (none, or a plain kit car).
    StuntCar* Car() const;
    // The camera mode by its number, as the run controller sets it (6 is Finish).
    void SetMode(int mode) { ChangeCamera(static_cast<CameraMode>(mode)); }

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void ThirdPerson(float dt) override;
    void FirstPerson() override;
    void UpdateOtherMode(CameraMode mode, float dt) override;

private:
    void MoveTowards(float distance, float height, float factor);
};

}  // namespace rr
