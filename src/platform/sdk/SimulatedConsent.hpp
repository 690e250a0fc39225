#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/ConsentSdk.hpp"

namespace rr {

// The consent service of this build. After an update the status follows the region: inside
// the EEA consent is required until the player has answered a form (then obtained), outside
// it is not required. The debug geography of the request replaces the region on a test
// device (this device is one, as an emulator is, unless told otherwise, or when its hashed
// identifier is in the request's list). A form is available inside the EEA unless set
// otherwise; a shown form stays until the player answers or dismisses it. Errors of the
// update, the load and the show can be injected. Results arrive after `latency` seconds of
// real time on the main thread. The answer is kept in the service's storage (a file beside
// the save, or memory only), so a player who answered is not asked again on the next run;
// a reset forgets it.
class SimulatedConsent : public ConsentSdk {
public:
    static constexpr int kInternalError = 1;
    static constexpr int kFormAlreadyUsed = 5;
    static constexpr int kNoFormAvailable = 6;

    struct Options {
        double latency = 0.3;
        DebugGeography region = DebugGeography::NotEea;  // where the device really is
        bool testDevice = true;
        std::string hashedDeviceId;
        // Where the answer is kept between runs; empty: for the life of the service only.
        std::string storageFile;
    };

    explicit SimulatedConsent(Options options);
    SimulatedConsent();
    ~SimulatedConsent() override;

    // ConsentSdk.
    void Update(const ConsentRequestParameters& parameters, Done done) override;
    ConsentStatus GetConsentStatus() const override;
    bool IsConsentFormAvailable() const override;
    void LoadConsentForm(FormLoaded done) override;
    void Reset() override;

    // Controls. An error set here is returned by every later call of that kind until cleared.
    void SetUpdateError(std::optional<FormError> error);
    void SetLoadError(std::optional<FormError> error);
    void SetShowError(std::optional<FormError> error);
    // Forces whether a form is available after an update (empty: by region).
    void SetFormAvailable(std::optional<bool> available);
    // The player answers the showing form (consent given or refused): the status becomes
    // obtained. Returns "" or what is wrong.
    std::string AnswerForm(bool consentGiven);
    // The player closes the showing form without an answer.
    std::string DismissForm();

    // Inspection.
    bool FormShowing() const;
    int UpdateCalls() const;
    int FormsLoaded() const;
    int FormsShown() const;
    int ResetCalls() const;
    std::optional<bool> ConsentGiven() const;
    const ConsentRequestParameters& LastParameters() const;

    struct Service;

private:
    std::shared_ptr<Service> service_;
};

}  // namespace rr
