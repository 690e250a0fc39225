// A settings file under settings/: the input stands in for each of them in turn, and its
// reader takes it or refuses it with one line.
#include "ads/AdSettings.hpp"
#include "ads/HouseAdSettings.hpp"
#include "ads/PageAddresses.hpp"
#include "fuzz/FuzzData.hpp"
#include "fuzz/FuzzTarget.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/sdk/AdNetworkSettings.hpp"
#include "platform/ui/InputBindings.hpp"

namespace {

void Read(std::string_view bytes, const std::string& file, void (*load)()) {
    rr::fuzz::FuzzData data;
    data.Plant(file, bytes);
    try {
        load();
    } catch (const rr::AssetError& e) {
        rr::fuzz::FuzzData::RequireOneLine(e, file);
    }
}

}  // namespace

RR_FUZZ_TARGET(settings) {
    Read(bytes, rr::AdNetworkSettings::kFile, [] { rr::AdNetworkSettings::Load(); });
    Read(bytes, rr::AdSettings::kFile, [] { rr::AdSettings::Load(); });
    Read(bytes, rr::HouseAdSettings::kFile, [] { rr::HouseAdSettings::Load(); });
    Read(bytes, rr::PageAddresses::kFile, [] { rr::PageAddresses::Load(); });
    Read(bytes, rr::InputBindings::kFile, [] { rr::InputBindings::Load(); });
}
