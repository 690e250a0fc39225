#pragma once

#include <cstddef>
#include <memory>

#include "platform/sound/ClipRecipe.hpp"

namespace rr {

// The room a clip is played in: a small reverb (parallel damped combs into all-passes)
// and a feedback echo, mixed into the samples as they stream through, a stretch at a time.
// A looping clip first runs its own end through the room (Warm), so the tails of its end
// ring on at its start and the loop has no seam.
class ClipRoom {
public:
    ClipRoom(int rate, const ClipSpace& space);
    ~ClipRoom();
    ClipRoom(const ClipRoom&) = delete;
    ClipRoom& operator=(const ClipRoom&) = delete;

    // Whether the room changes anything at all.
    bool Active() const { return active_; }
    // Runs samples through the room without changing them.
    void Warm(const float* samples, size_t count);
    // Mixes the room into the samples, in place, going on from the last call.
    void Process(float* samples, size_t count);
    // Seconds the room goes on ringing after a sound, until it is 100 dB down: how much of a
    // loop's end must be warmed through to start as if the loop had just gone round.
    double RingSeconds() const;

private:
    struct Echoes;
    ClipSpace space_;
    bool active_;
    std::unique_ptr<Echoes> echoes_;
};

}  // namespace rr
