#pragma once

#include <string>

namespace rr {

class JsonReader;

// The addresses the game opens with the device (assets/settings/addresses.json). The store
// pages are market:// links, which only a phone's store app opens; a desktop opens the same
// page on the web (Application::OnDesktop), from the web address beside each.
struct PageAddresses {
    static constexpr const char* kFile = "settings/addresses.json";

    std::string privacyPolicy;
    // The game's own store page (rate us), and the same page on the web.
    std::string storePage;
    std::string storeWebPage;
    // The developer's page in the store (more games), and on the web.
    std::string developerPage;
    std::string developerWebPage;

    // What this device opens for each store page.
    std::string StoreAddress() const;
    std::string DeveloperAddress() const;

    // Each address must start with https://, http:// or market://. A web address is one of
    // the first two; it is required beside a market:// store page and defaults to the store
    // page when that is a web address already.
    static PageAddresses FromJson(const JsonReader& reader);
    // Throws AssetError naming the file and the field.
    static PageAddresses Load();
};

}  // namespace rr
