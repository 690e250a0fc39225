/*
 * Registers two component types under string keys, so that documents can fill the loading panel's
 * fields and call its operations by name.
 */
#include "scenes/ClassicLoadingComponentTypes.hpp"

#include "loading/KeepAcrossLoads.hpp"
#include "loading/LoadingPanel.hpp"
#include "platform/document/ComponentTypes.hpp"

namespace rr {

void ClassicLoadingComponentTypes::Declare() {
    ComponentTypes::Declare<LoadingPanel>("LoadingPanel")
        .Field("LoadingsPanel", &LoadingPanel::LoadingsPanel)
        .Field("PrivacyPolicyPanel", &LoadingPanel::PrivacyPolicyPanel)
        .Field("LoadingFiller", &LoadingPanel::LoadingFiller)
        .Field("Targetfill", &LoadingPanel::Targetfill)
        .Field("LoadingNumber", &LoadingPanel::LoadingNumber)
        .Operation("ShowLoadingBeforeLevelStart", &LoadingPanel::ShowLoadingBeforeLevelStart)
        .Operation("ShowLoadingBeforeReturnHome", &LoadingPanel::ShowLoadingBeforeReturnHome)
        .Operation("AcceptPrivacyPolicy", &LoadingPanel::AcceptPrivacyPolicy)
        .Operation("LoadingStarter", &LoadingPanel::LoadingStarter);
    // There is nothing to set or call on this type, but it still needs declaring for a document to
    // name it.
    ComponentTypes::Declare<KeepAcrossLoads>("KeepAcrossLoads");
}

}  // namespace rr
