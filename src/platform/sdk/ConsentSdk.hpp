#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rr {

// Values as the consent service numbers them.
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class DebugGeography { Disabled = 0, Eea = 1, NotEea = 2 };
const char* ConsentStatusName(ConsentStatus status);

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    // Hashed device identifiers (32 hexadecimal digits) on which the debug settings apply.
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

struct FormError {
    int code = 0;
    std::string message;
};

// A loaded consent form. It can be shown once; `done` runs when the player has dismissed it
// (null) or when it could not be shown.
class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    virtual void Show(std::function<void(const FormError*)> done) = 0;
};

// The consent service: the player's consent status and the consent form. Results arrive
// later on the main thread. Main thread only.
class ConsentSdk {
public:
    using Done = std::function<void(const FormError*)>;
    using FormLoaded = std::function<void(std::shared_ptr<ConsentForm> form, const FormError* error)>;

    virtual ~ConsentSdk() = default;

    // Refreshes the consent information; `done` gets null on success.
    virtual void Update(const ConsentRequestParameters& parameters, Done done) = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual void LoadConsentForm(FormLoaded done) = 0;
    // Forgets the stored consent (status back to unknown until the next update).
    virtual void Reset() = 0;

    // The service the game uses; null until one is installed.
    static ConsentSdk* Current();
    static void Install(std::shared_ptr<ConsentSdk> sdk);
};

}  // namespace rr
