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

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnStart() override;

private:
    Routine LoadPersistentScene();
};

}  // namespace rr
