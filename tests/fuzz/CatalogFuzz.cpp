// A catalog under resources/: the input stands in for every catalog file, and each catalog
// reads it (the one whose "type" it names) or refuses it with one line.
#include "audio/AllGameAudioClips.hpp"
#include "audio/S_AllAudioClips.hpp"
#include "classic_run/AllGameCarsInfo.hpp"
#include "classic_run/AllGameLevelsInfo.hpp"
#include "fuzz/FuzzData.hpp"
#include "fuzz/FuzzTarget.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/assets/Assets.hpp"
#include "profile/S_AllCars.hpp"
#include "profile/S_AllLevels.hpp"
#include "profile/S_MyResources.hpp"

namespace {

template <class T>
void LoadCatalog(rr::fuzz::FuzzData& data, std::string_view bytes) {
    const std::string file = rr::Assets::ResourcePath(T::kAssetType);
    data.Plant(file, bytes);
    try {
        rr::Assets::Load<T>(T::kAssetType);
    } catch (const rr::AssetError& e) {
        rr::fuzz::FuzzData::RequireOneLine(e, file);
    }
}

}  // namespace

RR_FUZZ_TARGET(catalog) {
    rr::fuzz::FuzzData data;
    LoadCatalog<rr::S_AllCars>(data, bytes);
    LoadCatalog<rr::S_AllLevels>(data, bytes);
    LoadCatalog<rr::S_MyResources>(data, bytes);
    LoadCatalog<rr::S_AllAudioClips>(data, bytes);
    LoadCatalog<rr::AllGameAudioClips>(data, bytes);
    LoadCatalog<rr::AllGameCarsInfo>(data, bytes);
    LoadCatalog<rr::AllGameLevelsInfo>(data, bytes);
}
