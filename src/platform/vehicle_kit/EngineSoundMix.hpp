#pragma once

namespace rr {

// How a car's engine loops are blended. The loops were made at three rpm bands from the
// same engine, so each plays at pitch rpm / band and they all sound the same note; the
// bands crossfade (equal power) as the rpm moves between them, and the throttle picks
// between the on- and off-load sets. On top: a dip in level at every gear shift, the
// limiter bouncing the rpm at the redline, idling while the car is held, and the engine
// dying away (pitch and level falling) after a wreck.
class EngineSoundMix {
public:
    struct Bands {
        float idle = 900.0f;
        float low = 2900.0f;
        float high = 5400.0f;
    };
    // Gains of the five loops, 0..1.
    struct Layers {
        float idle = 0.0f, low = 0.0f, lowOff = 0.0f, high = 0.0f, highOff = 0.0f;
    };
    enum class Mood {
        Driving,  // follows the engine
        Held,     // idles, whatever the engine does (countdown, finished)
        Dying,    // winds down to silence (wrecked)
        Off,      // silent at once (engine switched off)
    };
    struct Input {
        float rpm = 0.0f;
        float pedal = 0.0f;  // 0..1
        float redline = 7000.0f;
        Mood mood = Mood::Driving;
    };

    static constexpr float kShiftDipSeconds = 0.18f;
    static constexpr float kShiftDipDepth = 0.55f;   // share of the level lost at the bottom of a dip
    static constexpr float kLimiterHz = 14.0f;      // how fast the limiter cuts in and out
    static constexpr float kLimiterDrop = 0.06f;    // share of the rpm lost at each cut
    static constexpr float kDyingSeconds = 1.4f;
    static constexpr float kLoadResponse = 8.0f;    // 1/s: how fast on- and off-load sets swap

    // The crossfade alone: gains for a steady rpm and throttle share (`load`, 0..1).
    static Layers Blend(const Bands& bands, float rpm, float load);

    EngineSoundMix() = default;
    explicit EngineSoundMix(Bands bands) : bands_(bands) {}
    const Bands& BandRpms() const { return bands_; }

    // One step of `dt` seconds; then read Gains, SoundRpm and Pitch.
    void Step(float dt, const Input& in);
    void ShiftStarted() { dip_ = kShiftDipSeconds; }
    const Layers& Gains() const { return gains_; }
    // The rpm the engine sounds at (the limiter's bounce and the dying fall included).
    float SoundRpm() const { return soundRpm_; }
    float Pitch(float bandRpm) const { return bandRpm > 0.0f ? soundRpm_ / bandRpm : 1.0f; }

private:
    float DipLevel() const;

    Bands bands_;
    Layers gains_;
    float soundRpm_ = 0.0f;
    float load_ = 0.0f;
    float dip_ = 0.0f;
    float limiterPhase_ = 0.0f;
    float dying_ = -1.0f;  // seconds since the engine began to die; < 0 while alive
    float dyingFrom_ = 0.0f;
};

}  // namespace rr
