/*
 * Runs the consent flow as a chain of callbacks from OnStart: update the information, load a form,
 * show it, then load the next one. The chain ends on an error, when no form is available, or when
 * a loaded form finds consent no longer required. OpenPrivacyChoices joins the chain at ShowForm
 * with a form of its own. Each callback holds only a weak reference, so an answer that comes after
 * the component is gone is dropped.
 */
#include "ads/GDPRScript.hpp"

#include <string>

#include "ads/AdServices.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/sdk/ConsentSdk.hpp"

namespace rr {

void GDPRScript::OnCreated() {
    Operations::Bind("GDPRScript.resetGDPRConsentMessage", this, &GDPRScript::resetGDPRConsentMessage);
    Operations::Bind("GDPRScript.OpenPrivacyChoices", this, &GDPRScript::OpenPrivacyChoices);
}

void GDPRScript::OnStart() {
    ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.debugSettings.geography = DebugGeography::Eea;
    parameters.debugSettings.testDeviceHashedIds = {testDeviceHashedId};
    AdServices::Consent().Update(parameters, [weak = Weak<GDPRScript>(this)](const FormError* error) {
        if (GDPRScript* self = weak.Get()) self->OnConsentInfoUpdated(error);
    });
}

void GDPRScript::OnConsentInfoUpdated(const FormError* error) {
    if (error) {
        Log::Error(error->message);
        return;
    }
    // With no form available the flow ends here without an error line.
    if (AdServices::Consent().IsConsentFormAvailable()) LoadConsentForm();
}

void GDPRScript::LoadConsentForm() {
    AdServices::Consent().LoadConsentForm(
        [weak = Weak<GDPRScript>(this)](std::shared_ptr<ConsentForm> form, const FormError* error) {
            if (GDPRScript* self = weak.Get()) self->OnLoadConsentForm(std::move(form), error);
        });
}

void GDPRScript::OnLoadConsentForm(std::shared_ptr<ConsentForm> form, const FormError* error) {
    if (error || !form) {
        Log::Error(error ? error->message : "The consent service returned no form.");
        return;
    }
    // Kept before the status is checked, so the form stays in the field even when it is not shown.
    _consentForm = std::move(form);
    if (AdServices::Consent().GetConsentStatus() != ConsentStatus::Required) return;
    ShowForm();
}

void GDPRScript::ShowForm() {
    _consentForm->Show([weak = Weak<GDPRScript>(this)](const FormError* showError) {
        if (GDPRScript* self = weak.Get()) self->OnShowForm(showError);
    });
}

// The form kept from the flow has been shown already (a form shows once), so a fresh one is
// loaded; the flow then goes on as after any form.
void GDPRScript::OpenPrivacyChoices() {
    // Does not go through OnLoadConsentForm, because its status check would keep the form from a
    // player who has already answered.
    AdServices::Consent().LoadConsentForm(
        [weak = Weak<GDPRScript>(this)](std::shared_ptr<ConsentForm> form, const FormError* error) {
            GDPRScript* self = weak.Get();
            if (!self) return;
            if (error || !form) {
                Log::Error(std::string("Privacy choices: ") + (error ? error->message : "the consent service returned no form."));
                return;
            }
            // Stored first because ShowForm shows whatever `_consentForm` holds and does not check
            // it for null.
            self->_consentForm = std::move(form);
            self->ShowForm();
        });
}

void GDPRScript::OnShowForm(const FormError* error) {
    if (error) {
        Log::Error(error->message);
        return;
    }
    // If consent is still required after the dismissal, the newly loaded form is shown at once;
    // otherwise it is only kept.
    LoadConsentForm();
}

// Neither drops `_consentForm` nor starts the flow again.
void GDPRScript::resetGDPRConsentMessage() { AdServices::Consent().Reset(); }

}  // namespace rr
