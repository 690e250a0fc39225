#include "ads/PageAddresses.hpp"

#include "ads/SettingsFields.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/assets/JsonReader.hpp"

namespace rr {

PageAddresses PageAddresses::FromJson(const JsonReader& r) {
    SettingsFields::OnlyKnown(r, {"privacyPolicy", "storePage", "developerPage"});
    PageAddresses a;
    a.privacyPolicy = SettingsFields::Address(r, "privacyPolicy");
    a.storePage = SettingsFields::Address(r, "storePage");
    a.developerPage = SettingsFields::Address(r, "developerPage");
    return a;
}

PageAddresses PageAddresses::Load() { return Assets::LoadFile<PageAddresses>(kFile); }

}  // namespace rr
