#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class ParticleSystem;
class StuntCar;

// What the player's car does to the world around it, for the eye only (nothing here collides
// or changes the drive): a flame at the exhaust while the boost burns, speed streaks past the
// camera at high speed, dust where it lands from a jump, skid marks where its wheels slide,
// sparks where it scrapes a rail, and smoke over a wreck (beside the fire); and, where the
// quality preset draws no sun's shadows, a soft round shadow on the road under the car. The
// preset's effects share scales how many particles, marks and streaks there are.
class CarEffects : public Component {
public:
    static constexpr float kStreakSpeed = 110.0f;  // km/h from which the streaks show
    static constexpr float kFullStreaks = 70.0f;   // km/h more, and they are at their strongest
    static constexpr float kSkidSlip = 0.45f;      // a wheel's slip from which it marks the road
    static constexpr float kSkidSpeed = 8.0f;      // km/h below which nothing marks
    static constexpr float kLandingAfter = 0.3f;   // s in the air before a landing raises dust
    static constexpr float kScrapeSpeed = 20.0f;   // km/h from which scraping throws sparks
    static constexpr int kMaxStreaks = 24;
    static constexpr int kMaxSkidMarks = 240;
    static constexpr int kDustPuffs = 28;
    static constexpr int kSparksPerFrame = 4;

    Weak<ParticleSystem> BoostFlame;
    Weak<ParticleSystem> LandingDust;
    Weak<ParticleSystem> RailSparks;
    Weak<ParticleSystem> WreckSmoke;
    // Parents of the marks and streaks, made when the level starts.
    Weak<SceneObject> SkidMarks;
    Weak<SceneObject> SpeedStreaks;
    // The round shadow under the car, made when the level starts.
    Weak<SceneObject> CarShadow;

    // The marks laid so far (at most kMaxSkidMarks × the effects share stay on the road).
    int SkidMarkCount() const { return marksLaid_; }
    int StreaksShown() const { return streaksShown_; }

protected:
    void OnStart() override;
    void OnLateFrame() override;

private:
    struct Streak {
        float angle = 0.0f, radius = 0.0f, depth = 0.0f;
    };

    static StuntCar* PlayerCar();
    void Boost(const StuntCar& car, float share);
    void Landing(const StuntCar& car);
    void Skids(const StuntCar& car, float share);
    void LayMark(glm::vec3 from, glm::vec3 to, glm::vec3 normal, float width, float share);
    void Sparks(const StuntCar& car, float share);
    void Smoke(const StuntCar& car);
    void Shadow(const StuntCar* car);
    void Streaks(const StuntCar& car, float share, float dt);
    void NewStreak(Streak& streak, bool anywhere);
    void HideStreaks(int from);
    float Random01();

    float flameRate_ = 0.0f;
    bool wasInAir_ = false;
    bool smoking_ = false;
    std::uint64_t wreckTeleports_ = 0;
    float airborneFor_ = 0.0f;
    std::vector<glm::vec3> lastContact_;
    std::vector<bool> marking_;
    std::vector<SceneObject*> marks_, streakObjects_;
    std::vector<Streak> streaks_;
    int nextMark_ = 0, marksLaid_ = 0, streaksShown_ = 0;
    unsigned random_ = 12345u;
};

}  // namespace rr
