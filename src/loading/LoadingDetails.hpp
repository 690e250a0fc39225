#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Text.hpp"

namespace rr {

// The loading scene's part of a change of screen: the percentage label and how long a timed
// load stays at least. The first loading scene of a run also brings in the persistent scene
// and then asks for the main menu.
class LoadingDetails : public Component {
public:
    static inline thread_local LoadingDetails* Instance = nullptr;
    // Cleared once the persistent scene has been asked for; set again by a new run (a new
    // world starts with it set).
    static bool& firstTime();
    static constexpr float kDefaultLoadingTime = 5.0f;

    Weak<Text> loadingText;
    float loadingTime = kDefaultLoadingTime;  // seconds of game time

    // A quiet bed of music under the loading screen, at this share of the music volume,
    // while the loading scene is up (from the clip set's MoreClips).
    static constexpr const char* kBedClip = "LoadingBed";
    static constexpr float kBedShare = 0.35f;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnStart() override;

private:
    Routine LoadPersistentScene();
    void PlayBed();
};

}  // namespace rr
