/*
 * Reads the addresses the game opens and picks the one that suits the device. FromJson checks each
 * address and pairs each store page with a web page, so that StoreAddress and DeveloperAddress can
 * choose between the two without further checks.
 */
#include "ads/PageAddresses.hpp"

#include "ads/SettingsFields.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/assets/JsonReader.hpp"
#include "platform/core/Application.hpp"

namespace rr {
namespace {

constexpr const char* kStoreScheme = "market://";

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
bool IsStoreLink(const std::string& address) { return address.rfind(kStoreScheme, 0) == 0; }

// The web twin of the store page read from `storeKey`.
std::string WebPageFor(const JsonReader& r, const std::string& storePage, const std::string& webKey) {
    // The web field may be left out only when the store page is itself a web address, which then
    // serves both devices.
    if (!r.Has(webKey)) {
        if (IsStoreLink(storePage)) r.Fail(webKey, "missing (a desktop cannot open " + storePage + ")");
        return storePage;
    }
    const std::string web = SettingsFields::Address(r, webKey);
    if (IsStoreLink(web)) r.Field(webKey).Fail("must be a web address (https:// or http://), got " + JsonReader::Describe(web));
    return web;
}

}  // namespace

std::string PageAddresses::StoreAddress() const { return Application::OnDesktop() ? storeWebPage : storePage; }

std::string PageAddresses::DeveloperAddress() const {
    return Application::OnDesktop() ? developerWebPage : developerPage;
}

PageAddresses PageAddresses::FromJson(const JsonReader& r) {
    SettingsFields::OnlyKnown(r, {"privacyPolicy", "storePage", "storeWebPage", "developerPage", "developerWebPage"});
    PageAddresses a;
    a.privacyPolicy = SettingsFields::Address(r, "privacyPolicy");
    a.storePage = SettingsFields::Address(r, "storePage");
    // The store page must be read first, because it decides whether the web field is required and
    // is its fallback.
    a.storeWebPage = WebPageFor(r, a.storePage, "storeWebPage");
    a.developerPage = SettingsFields::Address(r, "developerPage");
    a.developerWebPage = WebPageFor(r, a.developerPage, "developerWebPage");
    return a;
}

PageAddresses PageAddresses::Load() { return Assets::LoadFile<PageAddresses>(kFile); }

}  // namespace rr
