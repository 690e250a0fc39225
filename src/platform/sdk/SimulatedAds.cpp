/*
 * Simulates an ad network inside one shared Network object, which holds the settings, the random
 * generator, the timers and the one full-screen slot. A load is recorded at once and queued on the
 * timers; when it comes due, Answer decides whether it fills, and the caller gets an ad or an
 * error. Showing an ad runs from its Show through SimAdCore::Present to Network::Present, which
 * takes the slot and queues the events through Raise. EarnShowing and CloseShowing then act on
 * whatever holds the slot. Ads and banners point back to the network weakly, so they can outlive
 * it, and queued callbacks check the state again when they run.
 */
#include "platform/sdk/SimulatedAds.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "platform/core/Clock.hpp"
#include "platform/sdk/SdkTimers.hpp"

namespace rr {
namespace {
constexpr const char* kDomain = "sim.ads";
constexpr const char* kAdapters[] = {"sim-network", "partner-a", "partner-b"};

// A handler may replace itself while it runs, so it is called through a copy.
template <class Handler, class... Args>
void Call(const Handler& handler, Args&&... args) {
    Handler copy = handler;
    if (copy) copy(std::forward<Args>(args)...);
}
}  // namespace

class SimAdCore;
class SimBanner;

// Queued callbacks that need the network hold it weakly and lock it when they run, so a pending
// load does not keep it alive. Destroying it destroys its timers as well, which drops whatever is
// still queued.
struct SimulatedAds::Network : std::enable_shared_from_this<SimulatedAds::Network> {
    AdNetworkSettings settings;
    SdkTimers timers;
    std::mt19937 random;
    FillMode fill = FillMode::ByRate;
    std::vector<LoadRecord> loads;
    int initializeCalls = 0;
    PartnerAPrivacy partnerA;
    PartnerBPrivacy partnerB;
    std::uint64_t responses = 0;

    std::shared_ptr<SimAdCore> showing;  // kept alive while on screen, as the real kind does
    double showingSince = 0.0;
    // Belongs to the current show: Present resets it, but closing the ad does not, so it means
    // something only while `showing` is set.
    bool earned = false;
    // Numbers the shows, so that a play-time timer started for one show cannot grant the reward of
    // a later one.
    std::uint64_t showSerial = 0;
    std::function<void(const Reward&)> reward;

    bool inspectorOpen = false;
    std::function<void(const AdError*)> inspectorClosed;

    std::vector<std::weak_ptr<SimBanner>> banners;  // every view made, for LiveBanners

    // `settings` must stay declared before `random`: members initialize in declaration order, and
    // the seed is read from the member after the argument has been moved into it.
    explicit Network(AdNetworkSettings s) : settings(std::move(s)), random(settings.seed) {}

    // Empty when the load fills.
    std::optional<AdError> Answer(const std::string& adUnitId);
    ResponseInfo NextResponse();
    template <class Ad, class Done>
    void Load(AdFormat format, const std::string& adUnitId, std::optional<ScreenOrientation> orientation,
              Done done);
    void Present(const std::shared_ptr<SimAdCore>& ad, std::function<void(const Reward&)> onReward);
    void Earn();
    template <class Fn>
    void Raise(const std::shared_ptr<SimAdCore>& ad, Fn fn);
};

// What every simulated full-screen ad shares, whatever its interface.
class SimAdCore : public std::enable_shared_from_this<SimAdCore> {
public:
    SimAdCore(std::weak_ptr<SimulatedAds::Network> network, AdFormat format, std::string adUnitId,
              ResponseInfo response)
        : network_(std::move(network)), format_(format), adUnitId_(std::move(adUnitId)),
          response_(std::move(response)) {}
    virtual ~SimAdCore() = default;
    virtual FullScreenAd& Events() = 0;

    AdFormat Format() const { return format_; }
    bool shown = false;
    bool destroyed = false;

protected:
    // Looks at this ad's own state alone. Present can still refuse a showable ad because another
    // one holds the screen.
    bool CanShow() const { return !shown && !destroyed; }
    void Present(std::function<void(const Reward&)> onReward) {
        if (auto network = network_.lock()) network->Present(shared_from_this(), std::move(onReward));
    }
    // Setting `destroyed` also silences events already queued, since Raise checks the flag on
    // delivery. `showing` may be the last owner of this ad, so nothing after the reset touches the
    // ad's members.
    void Release() {
        destroyed = true;
        auto network = network_.lock();
        if (network && network->showing.get() == this) {
            network->showing.reset();  // a destroyed ad leaves the screen without a word
            network->reward = nullptr;
        }
    }
    const ResponseInfo& Response() const { return response_; }

private:
    std::weak_ptr<SimulatedAds::Network> network_;
    AdFormat format_;
    std::string adUnitId_;
    ResponseInfo response_;
};

// Joins a public ad interface to the shared core. SimAdCore does not derive from FullScreenAd, so
// Events is how the network reaches the handlers of an ad it knows only as a core.
template <class Interface>
class SimFullScreenAd : public Interface, public SimAdCore {
public:
    using SimAdCore::SimAdCore;
    bool CanShowAd() const override { return CanShow(); }
    void Destroy() override { Release(); }
    ResponseInfo GetResponseInfo() const override { return Response(); }
    FullScreenAd& Events() override { return *this; }
};

class SimInterstitial : public SimFullScreenAd<InterstitialAd> {
public:
    using SimFullScreenAd::SimFullScreenAd;
    void Show() override { Present(nullptr); }
};

class SimRewarded : public SimFullScreenAd<RewardedAd> {
public:
    using SimFullScreenAd::SimFullScreenAd;
    void Show(std::function<void(const Reward&)> userEarnedReward) override {
        // An empty callback becomes one that does nothing. Whether the ad can earn depends on its
        // format, not on this callback.
        Present(userEarnedReward ? std::move(userEarnedReward) : [](const Reward&) {});
    }
};

class SimAppOpen : public SimFullScreenAd<AppOpenAd> {
public:
    using SimFullScreenAd::SimFullScreenAd;
    void Show() override { Present(nullptr); }
};

class SimBanner : public BannerView, public std::enable_shared_from_this<SimBanner> {
public:
    SimBanner(std::weak_ptr<SimulatedAds::Network> network, SimulatedAds::BannerState state)
        : network_(std::move(network)), state_(std::move(state)) {}

    void LoadAd(const AdRequest&) override {
        auto network = network_.lock();
        if (!network || state_.destroyed) return;
        network->loads.push_back({AdFormat::Banner, state_.adUnitId, std::nullopt});
        // The answer carries the serial of its load. After two quick calls the serials are 1 and
        // 2, and answer 1 is dropped because loadSerial_ is already 2.
        const std::uint64_t serial = ++loadSerial_;
        network->timers.After(network->settings.latency, [weak = weak_from_this(), serial] {
            auto self = weak.lock();
            if (self) self->Answer(serial);
        });
    }
    void Show() override {
        if (state_.destroyed) return;
        state_.visible = true;
        MaybeCountImpression();
    }
    void Hide() override { state_.visible = false; }
    void Destroy() override {
        state_.destroyed = true;
        state_.visible = false;
        state_.loaded = false;
    }

    const SimulatedAds::BannerState& State() const { return state_; }
    bool From(const SimulatedAds::Network* network) const { return network_.lock().get() == network; }

private:
    void Answer(std::uint64_t serial) {
        auto network = network_.lock();
        // A newer load replaces an older one still under way.
        if (!network || state_.destroyed || serial != loadSerial_) return;
        // On failure `loaded` is left alone, so a banner that already holds an ad keeps showing
        // it.
        if (auto error = network->Answer(state_.adUnitId)) {
            Call(OnBannerAdLoadFailed, *error);
            return;
        }
        state_.loaded = true;
        // Reset before the handler runs: if the handler calls Show, the impression is counted
        // there, and the call below then finds it counted. If the handler hides or destroys the
        // banner, the call below counts nothing.
        impressionCounted_ = false;
        Call(OnBannerAdLoaded);
        MaybeCountImpression();
    }

    // Called from both Show and Answer, because either can be the last condition to come true: an
    // ad loaded while hidden has its impression counted at the next Show. Hiding and showing again
    // does not count the same ad twice.
    void MaybeCountImpression() {
        auto network = network_.lock();
        if (!network || !state_.visible || !state_.loaded || impressionCounted_) return;
        // Set now rather than on delivery, so a second Show before the next frame queues nothing
        // more.
        impressionCounted_ = true;
        const AdValue paid{network->settings.paidValueMicros, network->settings.currencyCode};
        network->timers.After(0.0, [weak = weak_from_this(), paid] {
            auto self = weak.lock();
            if (!self || self->state_.destroyed) return;
            Call(self->OnAdImpressionRecorded);
            Call(self->OnAdPaid, paid);
        });
    }

    std::weak_ptr<SimulatedAds::Network> network_;
    SimulatedAds::BannerState state_;
    std::uint64_t loadSerial_ = 0;
    bool impressionCounted_ = false;
};

// ---- the network ------------------------------------------------------------------------

std::optional<AdError> SimulatedAds::Network::Answer(const std::string& adUnitId) {
    if (adUnitId.empty()) return AdError{kInvalidRequest, kDomain, "Invalid request: the ad unit identifier is empty."};
    bool fills = true;
    switch (fill) {
        case FillMode::Always: fills = true; break;
        case FillMode::Never: fills = false; break;
        // The draw lies in [0, 1), so a rate of 1 fills every time and a rate of 0 not at all. The
        // forced modes draw nothing and so leave the seeded sequence where it was.
        case FillMode::ByRate: fills = std::uniform_real_distribution<double>(0.0, 1.0)(random) < settings.fillRate; break;
    }
    if (fills) return std::nullopt;
    return AdError{kNoFill, kDomain, "No fill."};
}

// Numbers the filled full-screen loads across all formats and rotates through the adapters. The
// first response is "sim-1" with index 1 % 3 = 1, \"partner-a\"; the third has index 0,
// \"sim-network\".
ResponseInfo SimulatedAds::Network::NextResponse() {
    const std::uint64_t n = ++responses;
    return ResponseInfo{"sim-" + std::to_string(n), kAdapters[n % std::size(kAdapters)]};
}

template <class Ad, class Done>
void SimulatedAds::Network::Load(AdFormat format, const std::string& adUnitId,
                                 std::optional<ScreenOrientation> orientation, Done done) {
    // Recorded when asked for, not when answered, so Loads also lists requests that are pending or
    // end in an error.
    loads.push_back({format, adUnitId, orientation});
    timers.After(settings.latency, [weak = weak_from_this(), format, adUnitId, done = std::move(done)] {
        auto network = weak.lock();
        // Without a callback the load ends here, before Answer, and takes no draw from the
        // generator.
        if (!network || !done) return;
        if (auto error = network->Answer(adUnitId)) {
            // The error lives in this callback, so the pointer is valid only during the call; a
            // receiver that needs it later must copy it.
            done(nullptr, &*error);
            return;
        }
        done(std::make_shared<Ad>(weak, format, adUnitId, network->NextResponse()), nullptr);
    });
}

template <class Fn>
void SimulatedAds::Network::Raise(const std::shared_ptr<SimAdCore>& ad, Fn fn) {
    // The callback owns the ad until delivery, so the closed event still arrives after the slot
    // has let go of it. Events raised in sequence keep that sequence, because the timers break
    // ties by order of scheduling.
    timers.After(0.0, [ad, fn] {
        if (!ad->destroyed) fn(ad->Events());
    });
}

// Refusals reach the ad's failure handler through Raise, not the caller directly. A successful
// show marks the ad as used, takes the slot and queues opened, impression and paid in that order.
void SimulatedAds::Network::Present(const std::shared_ptr<SimAdCore>& ad,
                                    std::function<void(const Reward&)> onReward) {
    auto fail = [&](int code, const char* message) {
        const AdError error{code, kDomain, message};
        Raise(ad, [error](FullScreenAd& e) { Call(e.OnAdFullScreenContentFailed, error); });
    };
    if (ad->destroyed) return;  // a destroyed ad raises nothing
    // Tested before the slot, so showing the ad that is on screen a second time reports reuse, not
    // another ad showing.
    if (ad->shown) return fail(kAdReused, "The ad has already been shown.");
    // The ad is not marked as shown here, so it can be tried again once the screen is free.
    if (showing) return fail(kAlreadyShowing, "Another full-screen ad is already showing.");
    ad->shown = true;
    showing = ad;
    showingSince = Time::UnscaledNow();
    earned = false;
    reward = std::move(onReward);
    const std::uint64_t serial = ++showSerial;
    const AdValue paid{settings.paidValueMicros, settings.currencyCode};
    Raise(ad, [](FullScreenAd& e) { Call(e.OnAdFullScreenContentOpened); });
    Raise(ad, [](FullScreenAd& e) { Call(e.OnAdImpressionRecorded); });
    Raise(ad, [paid](FullScreenAd& e) { Call(e.OnAdPaid, paid); });
    if (ad->Format() == AdFormat::Rewarded) {
        // With a length of 5, an ad shown at 0 and closed at 2 leaves a timer due at 5. If another
        // ad opens at 3, that timer finds the serial changed and does nothing; the new ad earns at
        // 8. The `earned` test prevents a second reward after EarnShowing.
        timers.After(settings.fullScreenLength, [weak = weak_from_this(), serial] {
            auto network = weak.lock();
            if (network && network->showing && network->showSerial == serial && !network->earned) network->Earn();
        });
    }
}

// Needs a showing ad; both callers check for one, and for `earned`, first.
void SimulatedAds::Network::Earn() {
    earned = true;
    const Reward granted{settings.rewardType, settings.rewardAmount};
    // Copies the ad and the callback, so closing the ad before the next frame does not lose a
    // reward already earned. Destroying the ad does cancel it.
    timers.After(0.0, [ad = showing, onReward = reward, granted] {
        if (!ad->destroyed && onReward) onReward(granted);
    });
}

// ---- SimulatedAds -----------------------------------------------------------------------

SimulatedAds::SimulatedAds(AdNetworkSettings settings) : network_(std::make_shared<Network>(std::move(settings))) {}
// Ads and banners hold the network weakly, so releasing it here normally ends it along with its
// timers. A load callback that is running keeps it alive until it returns.
SimulatedAds::~SimulatedAds() = default;

void SimulatedAds::Initialize(std::function<void()> onInitialized) {
    ++network_->initializeCalls;
    network_->timers.After(network_->settings.latency, [onInitialized = std::move(onInitialized)] {
        if (onInitialized) onInitialized();
    });
}

std::shared_ptr<BannerView> SimulatedAds::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                           AdPosition position) {
    BannerState state;
    state.adUnitId = adUnitId;
    state.size = size;
    state.position = position;
    // Shown() stays false all the same until a load has filled.
    state.visible = true;  // a new view is on screen until hidden
    auto view = std::make_shared<SimBanner>(network_, std::move(state));
    auto& banners = network_->banners;
    // Views dropped by their owners are cleared out here, which keeps the list from growing
    // without end; the rest keep their order of creation.
    std::erase_if(banners, [](const std::weak_ptr<SimBanner>& b) { return b.expired(); });
    banners.push_back(view);
    return view;
}

AdSize SimulatedAds::CurrentOrientationAnchoredAdaptiveBannerSize(int width) const {
    const AdNetworkSettings& s = network_->settings;
    const int w = width == AdSize::FullWidth ? s.screenWidth : std::min(width, s.screenWidth);
    // 15% of the screen height, kept within 50 to 90 whatever the width: a height of 500 gives 75,
    // 800 gives 120 and is cut to 90, 300 gives 45 and is raised to 50.
    const int h = std::clamp(static_cast<int>(std::lround(s.screenHeight * 0.15)), 50, 90);
    return {w, h};
}

void SimulatedAds::LoadInterstitial(const std::string& adUnitId, const AdRequest&, InterstitialLoaded done) {
    network_->Load<SimInterstitial>(AdFormat::Interstitial, adUnitId, std::nullopt, std::move(done));
}

void SimulatedAds::LoadRewarded(const std::string& adUnitId, const AdRequest&, RewardedLoaded done) {
    network_->Load<SimRewarded>(AdFormat::Rewarded, adUnitId, std::nullopt, std::move(done));
}

void SimulatedAds::LoadAppOpen(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest&,
                               AppOpenLoaded done) {
    network_->Load<SimAppOpen>(AdFormat::AppOpen, adUnitId, orientation, std::move(done));
}

// While the inspector is open, a second call gets an error on the next frame and the first
// caller's callback stays in place. Otherwise the callback waits for CloseShowing, which passes it
// null.
void SimulatedAds::OpenAdInspector(std::function<void(const AdError*)> onClosed) {
    Network& n = *network_;
    if (n.inspectorOpen) {
        n.timers.After(0.0, [onClosed = std::move(onClosed)] {
            const AdError error{kInternalError, kDomain, "The ad inspector is already open."};
            if (onClosed) onClosed(&error);
        });
        return;
    }
    n.inspectorOpen = true;
    n.inspectorClosed = std::move(onClosed);
}

void SimulatedAds::SetPartnerAPrivacy(const PartnerAPrivacy& privacy) { network_->partnerA = privacy; }
void SimulatedAds::SetPartnerBPrivacy(const PartnerBPrivacy& privacy) { network_->partnerB = privacy; }

void SimulatedAds::SetFillMode(FillMode mode) { network_->fill = mode; }
SimulatedAds::FillMode SimulatedAds::GetFillMode() const { return network_->fill; }

std::string SimulatedAds::EarnShowing() {
    Network& n = *network_;
    if (!n.showing) return "no full-screen ad is showing";
    if (n.showing->Format() != AdFormat::Rewarded) return "the showing ad is not a rewarded ad";
    if (n.earned) return "the showing rewarded ad has already earned its reward";
    n.Earn();
    return {};
}

// A full-screen ad goes before the inspector: with both open, the first call closes the ad and the
// second the inspector.
std::string SimulatedAds::CloseShowing() {
    Network& n = *network_;
    if (!n.showing) {
        if (!n.inspectorOpen) return "no full-screen ad is showing";
        n.inspectorOpen = false;
        n.timers.After(0.0, [onClosed = std::exchange(n.inspectorClosed, nullptr)] {
            if (onClosed) onClosed(nullptr);
        });
        return {};
    }
    // The slot is free at once, so another ad can be shown before this one's closed event arrives.
    // The play-time timer no longer finds this ad showing, so closing early forfeits the reward.
    std::shared_ptr<SimAdCore> ad = std::exchange(n.showing, nullptr);
    n.reward = nullptr;
    n.Raise(ad, [](FullScreenAd& e) { Call(e.OnAdFullScreenContentClosed); });
    return {};
}

std::string SimulatedAds::ClickShowing() {
    Network& n = *network_;
    if (!n.showing) return "no full-screen ad is showing";
    n.Raise(n.showing, [](FullScreenAd& e) { Call(e.OnAdClicked); });
    return {};
}

std::optional<AdFormat> SimulatedAds::ShowingFormat() const {
    if (!network_->showing) return std::nullopt;
    return network_->showing->Format();
}

// Worked out from the clock for any format, and not shortened by EarnShowing. With a length of 5
// and a show at 10, the result is 2.5 at 12.5 and 0 from 15 on.
double SimulatedAds::ShowingSecondsLeft() const {
    const Network& n = *network_;
    if (!n.showing) return 0.0;
    return std::max(0.0, n.settings.fullScreenLength - (Time::UnscaledNow() - n.showingSince));
}

// Turns true when the reward is granted, which is before the reward callback runs.
bool SimulatedAds::ShowingRewardEarned() const { return network_->showing && network_->earned; }
bool SimulatedAds::AdInspectorOpen() const { return network_->inspectorOpen; }

std::optional<SimulatedAds::BannerState> SimulatedAds::DescribeBanner(const BannerView* view) const {
    const auto* banner = dynamic_cast<const SimBanner*>(view);
    // The cast gives null for a null pointer or another kind of view; From turns away banners made
    // by a different SimulatedAds.
    if (!banner || !banner->From(network_.get())) return std::nullopt;
    return banner->State();
}

// Hidden banners and those still without an ad are included; callers that want what is on screen
// must check Shown().
std::vector<SimulatedAds::BannerState> SimulatedAds::LiveBanners() const {
    std::vector<BannerState> live;
    for (const auto& weak : network_->banners) {
        const auto banner = weak.lock();
        if (banner && !banner->State().destroyed) live.push_back(banner->State());
    }
    return live;
}

std::optional<Rect> SimulatedAds::ShownBannerRect(const BannerView& view, glm::vec2 screen) const {
    const std::optional<BannerState> state = DescribeBanner(&view);
    if (!state || !state->Shown()) return std::nullopt;
    return BannerScreenRect(*state, screen);
}

Rect SimulatedAds::BannerScreenRect(const BannerState& banner, glm::vec2 screen) const {
    // Pixels per unit of the simulated device; the lower bound of 1 prevents a division by zero.
    // On a 1080 by 1920 screen with a screenWidth of 360 the factor is 3, so a 320 by 50 banner
    // measures 960 by 150 and stands at x 60, y 1770 for Bottom.
    const float dp = screen.x / float(std::max(1, network_->settings.screenWidth));
    const float width = banner.size.width == AdSize::FullWidth ? screen.x : float(banner.size.width) * dp;
    const glm::vec2 size(width, float(banner.size.height) * dp);
    // Starts centered at the top edge, so each case changes only the coordinates that differ from
    // that.
    float x = (screen.x - size.x) * 0.5f, y = 0.0f;
    switch (banner.position) {
    case AdPosition::Top: break;
    case AdPosition::Bottom: y = screen.y - size.y; break;
    case AdPosition::TopLeft: x = 0.0f; break;
    case AdPosition::TopRight: x = screen.x - size.x; break;
    case AdPosition::BottomLeft: x = 0.0f, y = screen.y - size.y; break;
    case AdPosition::BottomRight: x = screen.x - size.x, y = screen.y - size.y; break;
    case AdPosition::Center: y = (screen.y - size.y) * 0.5f; break;
    }
    return {x, y, size.x, size.y};
}

const std::vector<SimulatedAds::LoadRecord>& SimulatedAds::Loads() const { return network_->loads; }
int SimulatedAds::InitializeCalls() const { return network_->initializeCalls; }
const PartnerAPrivacy& SimulatedAds::PartnerA() const { return network_->partnerA; }
const PartnerBPrivacy& SimulatedAds::PartnerB() const { return network_->partnerB; }
const AdNetworkSettings& SimulatedAds::Settings() const { return network_->settings; }
// Includes the play-time timer of a rewarded ad, which stays queued until it is due even if the ad
// has closed.
size_t SimulatedAds::PendingDeliveries() const { return network_->timers.Pending(); }

}  // namespace rr
