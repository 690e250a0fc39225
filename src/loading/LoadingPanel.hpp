#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/AsyncOperation.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace rr {

// The classic edition's loading overlay, over every scene: its object survives scene loads,
// so it stays on top while whole scenes are replaced underneath it. At the first start it
// asks once for the privacy acceptance and loads nothing until it is given; then it loads
// the home scene behind the overlay. Before a level and on the way home it covers the
// screen for a fixed real-time span. The bar fills at a fixed rate rather than following the
// load, and its number runs one step ahead of it. One covered load runs at a time: a second
// request for the same scene before the first is in (a double press) is dropped, one for the
// other scene is held and starts once the first is in. A covered load plays the classic
// clips' quiet LoadingBed under the overlay (at the share kBedShare of the music setting),
// faded out as the overlay goes.
class LoadingPanel : public Component {
public:
    static inline thread_local LoadingPanel* instance = nullptr;

    static constexpr const char* kPrivacyPolicyKey = "PrivacyPolicy";
    static constexpr const char* kAccepted = "yes";
    static constexpr const char* kNotAccepted = "no";
    // How long a covered load keeps the overlay up, in real seconds.
    static constexpr float kCoverSeconds = 7.0f;
    // Share of the bar filled per second of scaled time: empty to full in 5 seconds.
    static constexpr float kFillPerSecond = 0.2f;
    // The loading bed's volume against the music's, and how long it takes to fade out.
    static constexpr float kBedShare = 0.35f;
    static constexpr float kBedFadeSeconds = 0.5f;

    Weak<SceneObject> LoadingsPanel;
    Weak<SceneObject> PrivacyPolicyPanel;
    Weak<Image> LoadingFiller;
    float Targetfill = 1.0f;
    Weak<Text> LoadingNumber;
    // The first load of the home scene.
    std::shared_ptr<AsyncOperation> async;

    // The stored privacy answer, "no" when nothing is stored.
    static std::string PP_PrivacyPoliy();
    static void SetPP_PrivacyPoliy(const std::string& value);

    void ShowLoadingBeforeLevelStart();
    void ShowLoadingBeforeReturnHome();
    void AcceptPrivacyPolicy();
    // Starts the first load of the home scene again.
    void LoadingStarter();

    // What the number next to the bar shows for a bar at `fill` moving by `step`: the next
    // step's fill as a whole percentage, the fraction cut off.
    static std::string NumberFor(float fill, float target, float step);

    // A covered load is on its way and its scene not yet in.
    bool CoveredLoadUnderWay() const { return coveredLoad_ && !coveredLoad_->IsDone(); }

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnStart() override;
    void OnFrame() override;

private:
    // Starts the covered load of `scene`, or holds or drops it behind one under way.
    void CoverLoadOf(int scene);
    void CoverLevelStart();
    void CoverReturnHome();
    Routine StartHeldLoadOnceIn();

    Routine ShowLoadingPanel();
    Routine DisableLoading();
    void StartDisableLoading();
    void ShowTopBar(bool on) const;
    void CoverWithEmptyBar();
    void PlayBed();
    Routine FadeOutBed();

    RoutineHandle disableLoading_;
    RoutineHandle bedFade_;
    std::shared_ptr<AsyncOperation> coveredLoad_;
    int coveredScene_ = -1;
    std::optional<int> heldScene_;
};

}  // namespace rr
