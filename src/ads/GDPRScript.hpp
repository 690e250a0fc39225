#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.hpp"

namespace rr {

class ConsentForm;
struct FormError;

// The consent flow: before its first frame it refreshes the consent information (debug
// geography inside the EEA on the build's test device); when a form is available it loads
// one and shows it while consent is required, loading a fresh one after each dismissal.
// Errors end the flow with an error line; the ads go on regardless.
class GDPRScript : public Component {
public:
    // The hashed identifier (32 hexadecimal digits) of the consent test device (a setting).
    std::string testDeviceHashedId;
    std::shared_ptr<ConsentForm> _consentForm;

    // Clears the stored consent (the test screen's reset button).
    void resetGDPRConsentMessage();
    // The settings' "privacy choices": the consent form again, whatever the player answered
    // before, so the answer can be changed.
    void OpenPrivacyChoices();

protected:
    void OnCreated() override;
    void OnStart() override;

private:
    void OnConsentInfoUpdated(const FormError* error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<ConsentForm> form, const FormError* error);
    void OnShowForm(const FormError* error);
    void ShowForm();
};

}  // namespace rr
