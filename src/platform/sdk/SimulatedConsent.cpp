/*
 * Simulates a consent service whose state sits in one shared Service object. Update works out the
 * status and whether a form exists, LoadConsentForm hands out a form if one does, and the form's
 * Show passes to Service::Present, which keeps it on screen until AnswerForm or DismissForm closes
 * it. A form can load only after an Update has made one available. Results reach callers through
 * the timers, and the configured errors are read when a step is carried out, not when it was asked
 * for.
 */
#include "platform/sdk/SimulatedConsent.hpp"

#include <algorithm>
#include <utility>

#include "platform/sdk/ConsentStorage.hpp"
#include "platform/sdk/SdkTimers.hpp"

namespace rr {

class SimConsentForm;

struct SimulatedConsent::Service {
    Options options;
    SdkTimers timers;
    ConsentStatus status = ConsentStatus::Unknown;
    bool formAvailable = false;
    std::optional<bool> formAvailableOverride;
    std::optional<FormError> updateError, loadError, showError;
    std::optional<bool> consentGiven;  // the player's answer, once given
    ConsentRequestParameters lastParameters;
    std::shared_ptr<SimConsentForm> showing;
    Done showDone;
    int updateCalls = 0, formsLoaded = 0, formsShown = 0, resetCalls = 0;

    ConsentStorage storage;

    // Brings back an answer saved earlier, but the status stays Unknown until an Update is
    // answered. `options` must stay declared before `storage`, which is built from it.
    explicit Service(Options o) : options(std::move(o)), storage(options.storageFile) { consentGiven = storage.Load(); }

    // The debug geography counts only on a test device: one flagged in the options or whose hashed
    // identifier is in the request's list. An empty identifier matches nothing, even if the list
    // holds an empty entry.
    DebugGeography RegionFor(const ConsentRequestParameters& parameters) const {
        const ConsentDebugSettings& debug = parameters.debugSettings;
        const auto& ids = debug.testDeviceHashedIds;
        const bool testDevice = options.testDevice ||
                                (!options.hashedDeviceId.empty() &&
                                 std::find(ids.begin(), ids.end(), options.hashedDeviceId) != ids.end());
        if (testDevice && debug.geography != DebugGeography::Disabled) return debug.geography;
        return options.region;
    }

    // Outside the EEA no consent is required, even if an answer is stored. Inside it, what counts
    // is that an answer exists, not what it was, so a refusal also gives Obtained.
    void Apply(const ConsentRequestParameters& parameters) {
        const bool inEea = RegionFor(parameters) == DebugGeography::Eea;
        if (!inEea)
            status = ConsentStatus::NotRequired;
        else
            status = consentGiven ? ConsentStatus::Obtained : ConsentStatus::Required;
        // Without an override a form stays available in the EEA after an answer, so the player can
        // be asked again.
        formAvailable = formAvailableOverride.value_or(inEea);
    }

    void Present(const std::shared_ptr<SimConsentForm>& form, Done done);
    std::string CloseForm(std::optional<bool> answer);
};

class SimConsentForm : public ConsentForm, public std::enable_shared_from_this<SimConsentForm> {
public:
    explicit SimConsentForm(std::weak_ptr<SimulatedConsent::Service> service) : service_(std::move(service)) {}
    void Show(std::function<void(const FormError*)> done) override {
        if (auto service = service_.lock()) service->Present(shared_from_this(), std::move(done));
    }
    bool used = false;

private:
    std::weak_ptr<SimulatedConsent::Service> service_;
};

namespace {
// The callback receives a pointer to the error held by the queued function, valid only during the
// call, or null on success.
void Deliver(SdkTimers& timers, double delay, ConsentSdk::Done done, std::optional<FormError> error) {
    timers.After(delay, [done = std::move(done), error] {
        if (done) done(error ? &*error : nullptr);
    });
}
}  // namespace

// Refusals are delivered on the next frame and leave the form's state alone, so a form turned away
// by showError or by another form can be shown later. On success `done` is held until the form
// closes.
void SimulatedConsent::Service::Present(const std::shared_ptr<SimConsentForm>& form, Done done) {
    if (form->used) return Deliver(timers, 0.0, std::move(done), FormError{kFormAlreadyUsed, "The consent form has already been shown."});
    if (showError) return Deliver(timers, 0.0, std::move(done), showError);
    if (showing) return Deliver(timers, 0.0, std::move(done), FormError{kInternalError, "Another consent form is showing."});
    form->used = true;
    ++formsShown;
    showing = form;
    showDone = std::move(done);
}

// An empty `answer` means the form was dismissed: consent and status stay as they were, and the
// caller still hears of a close without error.
std::string SimulatedConsent::Service::CloseForm(std::optional<bool> answer) {
    if (!showing) return "no consent form is showing";
    // Tests whether there is an answer, not its value, so a refusal is stored too.
    if (answer) {
        consentGiven = answer;
        status = ConsentStatus::Obtained;
        storage.Save(*answer);
    }
    showing.reset();
    // Status and slot are already updated when the callback runs, so it can read the new status or
    // show another form.
    Deliver(timers, 0.0, std::exchange(showDone, nullptr), std::nullopt);
    return {};
}

SimulatedConsent::SimulatedConsent(Options options) : service_(std::make_shared<Service>(std::move(options))) {}
SimulatedConsent::SimulatedConsent() : SimulatedConsent(Options{}) {}
SimulatedConsent::~SimulatedConsent() = default;

void SimulatedConsent::Update(const ConsentRequestParameters& parameters, Done done) {
    Service& s = *service_;
    ++s.updateCalls;
    s.lastParameters = parameters;
    s.timers.After(s.options.latency, [weak = std::weak_ptr<Service>(service_), parameters, done = std::move(done)] {
        auto service = weak.lock();
        if (!service) return;
        if (service->updateError) {
            // Copied, so a callback that calls SetUpdateError does not change the error it is
            // reading. Status and form availability keep their earlier values on this path.
            const FormError error = *service->updateError;
            if (done) done(&error);
            return;
        }
        service->Apply(parameters);
        if (done) done(nullptr);
    });
}

ConsentStatus SimulatedConsent::GetConsentStatus() const { return service_->status; }
bool SimulatedConsent::IsConsentFormAvailable() const { return service_->formAvailable; }

void SimulatedConsent::LoadConsentForm(FormLoaded done) {
    Service& s = *service_;
    s.timers.After(s.options.latency, [weak = std::weak_ptr<Service>(service_), done = std::move(done)] {
        auto service = weak.lock();
        if (!service || !done) return;
        std::optional<FormError> error = service->loadError;
        // A configured load error takes precedence over the missing form.
        if (!error && !service->formAvailable) error = FormError{kNoFormAvailable, "No consent form is available."};
        if (error) {
            done(nullptr, &*error);
            return;
        }
        ++service->formsLoaded;
        done(std::make_shared<SimConsentForm>(weak), nullptr);
    });
}

// Forgets the answer in memory and in storage, but keeps the configured errors, the form override
// and the counters. An Update still under way applies its result afterwards.
void SimulatedConsent::Reset() {
    Service& s = *service_;
    ++s.resetCalls;
    s.consentGiven.reset();
    s.storage.Forget();
    s.status = ConsentStatus::Unknown;
    s.formAvailable = false;
}

void SimulatedConsent::SetUpdateError(std::optional<FormError> error) { service_->updateError = std::move(error); }
void SimulatedConsent::SetLoadError(std::optional<FormError> error) { service_->loadError = std::move(error); }
void SimulatedConsent::SetShowError(std::optional<FormError> error) { service_->showError = std::move(error); }
// Takes effect when the next Update is answered without an error; an empty value returns the
// choice to the region.
void SimulatedConsent::SetFormAvailable(std::optional<bool> available) { service_->formAvailableOverride = available; }
std::string SimulatedConsent::AnswerForm(bool consentGiven) { return service_->CloseForm(consentGiven); }
std::string SimulatedConsent::DismissForm() { return service_->CloseForm(std::nullopt); }

bool SimulatedConsent::FormShowing() const { return service_->showing != nullptr; }
int SimulatedConsent::UpdateCalls() const { return service_->updateCalls; }
int SimulatedConsent::FormsLoaded() const { return service_->formsLoaded; }
int SimulatedConsent::FormsShown() const { return service_->formsShown; }
int SimulatedConsent::ResetCalls() const { return service_->resetCalls; }
std::optional<bool> SimulatedConsent::ConsentGiven() const { return service_->consentGiven; }
const ConsentRequestParameters& SimulatedConsent::LastParameters() const { return service_->lastParameters; }

}  // namespace rr
