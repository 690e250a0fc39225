// A level file of the classic edition, as the level file of the current one.
#include "fuzz/FuzzData.hpp"
#include "fuzz/FuzzTarget.hpp"
#include "platform/assets/AssetError.hpp"
#include "scenes/LevelFile.hpp"
#include "scenes/TrackLayout.hpp"

RR_FUZZ_TARGET(classic_level_file) {
    rr::fuzz::FuzzData data;
    const std::string file = "classic_levels/level01.json";
    data.Plant(file, bytes);
    try {
        const rr::LevelFile level = rr::LevelFile::LoadClassic(file);
        const rr::TrackLayout layout(level);
    } catch (const rr::AssetError& e) {
        rr::fuzz::FuzzData::RequireOneLine(e, file);
    }
}
