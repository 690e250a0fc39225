// The pool follows the game's sources without jumps, fades every end, and keeps the
// important voices when there are too many.
#include "platform/sound/VoicePool.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/sound/AudioClip.hpp"

namespace rr {
namespace {

constexpr int kRate = 48000;

std::shared_ptr<const AudioClip> Clip(double seconds) {
    return std::make_shared<AudioClip>("c", kRate, std::vector<float>(size_t(seconds * kRate), 0.5f));
}

VoiceRequest Request(const void* key, std::shared_ptr<const AudioClip> clip, double time, bool loop = false) {
    VoiceRequest r;
    r.key = key;
    r.clip = std::move(clip);
    r.time = time;
    r.loop = loop;
    r.volume = 1.0f;
    return r;
}

TEST(VoicePoolTest, DistanceRoundALoopTakesTheShortWay) {
    struct Case {
        double from, to, length;
        bool loop;
        double distance;
    } cases[] = {
        {1.95, 0.02, 2.0, true, 0.07},   // the game wrapped, the mixer not yet: no jump
        {0.02, 1.95, 2.0, true, -0.07},  // the other way
        {1.95, 0.02, 2.0, false, -1.93},  // no loop: a real jump back
        {0.5, 0.6, 2.0, true, 0.1},
    };
    for (const Case& c : cases) EXPECT_NEAR(VoicePool::Distance(c.from, c.to, c.length, c.loop), c.distance, 1e-9);
}

TEST(VoicePoolTest, ALoopFollowedAcrossItsSeamKeepsItsVoice) {
    VoicePool pool;
    int key = 0;
    auto clip = Clip(1.0);
    pool.Update({Request(&key, clip, 0.98, true)}, false);
    const auto id = pool.Voices()[0].id;
    pool.Advance(960, kRate);  // 20 ms: the mixer wraps to 0.0
    pool.Update({Request(&key, clip, 0.01, true)}, false);
    ASSERT_EQ(pool.Voices().size(), 1u);
    EXPECT_EQ(pool.Voices()[0].id, id);
    EXPECT_NEAR(pool.Voices()[0].time, 0.0, 1e-6);
}

TEST(VoicePoolTest, StoppedAndMovedVoicesFadeOutWhileTheNewOneFadesIn) {
    VoicePool pool;
    int key = 0;
    auto clip = Clip(5.0);
    pool.Update({Request(&key, clip, 1.0)}, false);
    pool.Advance(960, kRate);
    EXPECT_FLOAT_EQ(pool.Voices()[0].fade, 1.0f);
    // The game jumps the source two seconds on: the old voice fades, a new one fades in there.
    pool.Update({Request(&key, clip, 3.0)}, false);
    ASSERT_EQ(pool.Voices().size(), 2u);
    pool.Advance(240, kRate);  // 5 ms
    EXPECT_NEAR(pool.Voices()[0].fade, 0.5f, 1e-3f);
    EXPECT_NEAR(pool.Voices()[1].fade, 0.5f, 1e-3f);
    pool.Advance(240, kRate);
    EXPECT_EQ(pool.Voices().size(), 1u);
    EXPECT_EQ(pool.TakeGone().size(), 1u);
    // Stopped: it fades out over the fade time, then leaves.
    pool.Update({}, false);
    pool.Advance(240, kRate);
    ASSERT_EQ(pool.Voices().size(), 1u);
    pool.Advance(240, kRate);
    EXPECT_TRUE(pool.Voices().empty());
}

TEST(VoicePoolTest, PausedVoicesFadeAndHoldTheirPlaceThenFadeBackIn) {
    VoicePool pool;
    int key = 0;
    auto clip = Clip(5.0);
    pool.Update({Request(&key, clip, 1.0)}, false);
    pool.Advance(480, kRate);
    pool.Update({Request(&key, clip, 1.01)}, true);
    pool.Advance(480, kRate);  // the fade out moves on 10 ms more
    const double held = pool.Voices()[0].time;
    EXPECT_FLOAT_EQ(pool.Voices()[0].fade, 0.0f);
    pool.Advance(48000, kRate);
    ASSERT_EQ(pool.Voices().size(), 1u);
    EXPECT_DOUBLE_EQ(pool.Voices()[0].time, held);
    pool.Update({Request(&key, clip, 1.02)}, false);
    pool.Advance(240, kRate);
    EXPECT_NEAR(pool.Voices()[0].fade, 0.5f, 1e-3f);
}

TEST(VoicePoolTest, TooManyVoicesKeepTheLoudAndTheMusic) {
    VoicePool pool;
    std::vector<int> keys(VoicePool::kMaxVoices + 8);
    auto clip = Clip(2.0);
    std::vector<VoiceRequest> requests;
    for (size_t i = 0; i < keys.size(); ++i) {
        VoiceRequest r = Request(&keys[i], clip, 0.0);
        r.volume = 0.01f + 0.001f * float(i);
        requests.push_back(r);
    }
    requests[0].bus = SoundCategory::Music;  // the quietest, but music
    requests[1].volume = 1.0f;                // loud
    pool.Update(requests, false);
    ASSERT_EQ(pool.Voices().size(), size_t(VoicePool::kMaxVoices));
    auto has = [&](const void* key) {
        for (const auto& v : pool.Voices())
            if (v.want.key == key) return true;
        return false;
    };
    EXPECT_TRUE(has(&keys[0]));
    EXPECT_TRUE(has(&keys[1]));
    EXPECT_FALSE(has(&keys[2]));  // the quietest effects lose their voices
}

}  // namespace
}  // namespace rr

namespace rr {
namespace {

TEST(VoicePoolTest, AChangeOfTrackCrossesAtEqualPowerButAJumpWithinOneIsQuick) {
    int key = 0;
    auto first = Clip(30.0), second = Clip(30.0);
    auto music = [&](std::shared_ptr<const AudioClip> clip, double time) {
        VoiceRequest r = Request(&key, std::move(clip), time, true);
        r.bus = SoundCategory::Music;
        return r;
    };
    {
        VoicePool pool;
        pool.Update({music(first, 5.0)}, false);
        pool.Advance(int(kRate * VoicePool::kCrossfadeSeconds) + 480, kRate);  // it came in mid-track, gently
        EXPECT_FLOAT_EQ(pool.Voices()[0].Level(), 1.0f);
        pool.Update({music(second, 0.0)}, false);
        ASSERT_EQ(pool.Voices().size(), 2u);
        pool.Advance(int(kRate * VoicePool::kCrossfadeSeconds / 2), kRate);
        const float out = pool.Voices()[0].Level(), in = pool.Voices()[1].Level();
        EXPECT_GT(out, 0.3f);
        EXPECT_GT(in, 0.3f);
        EXPECT_NEAR(out * out + in * in, 1.0f, 0.02f) << "equal power half way";
        pool.Advance(int(kRate * VoicePool::kCrossfadeSeconds / 2) + 480, kRate);
        ASSERT_EQ(pool.Voices().size(), 1u);
        EXPECT_EQ(pool.Voices()[0].want.clip, second);
    }
    {
        VoicePool pool;
        pool.Update({music(first, 0.0)}, false);
        pool.Advance(960, kRate);
        pool.Update({music(first, 10.0)}, false);  // the same track, moved on
        pool.Advance(480, kRate);                   // 10 ms
        ASSERT_EQ(pool.Voices().size(), 1u);
        EXPECT_FLOAT_EQ(pool.Voices()[0].Level(), 1.0f);
    }
}

}  // namespace
}  // namespace rr
