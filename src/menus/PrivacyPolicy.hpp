#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

// The privacy notice. Accepting it the first time stores the acceptance for good and opens
// the main menu with its corner buttons; opened again later from the menu, accepting only
// steps back.
class PrivacyPolicy : public Component {
public:
    static constexpr const char* kAcceptedKey = "privacyPolicy";

    Weak<SceneObject> Panel;

    // The live panel, looked up among the loaded objects on first use and then kept.
    static PrivacyPolicy* Instance();
    // Stored as the int "privacyPolicy": any value but 0 counts as accepted.
    static bool PrivacyAccepted();
    static void SetPrivacyAccepted(bool accepted);

    void OpenPanel();
    void Accept();
    // Opens the privacy policy page with the device.
    void ReadMore();

protected:
    void OnCreated() override;

private:
    static inline thread_local Weak<PrivacyPolicy> instance_;
};

}  // namespace rr
