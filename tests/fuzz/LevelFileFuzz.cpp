// A level file of the current edition: the reader takes it or refuses it with one line, and a
// level it takes is laid out as its scene lays it.
#include "fuzz/FuzzData.hpp"
#include "fuzz/FuzzTarget.hpp"
#include "platform/assets/AssetError.hpp"
#include "scenes/LevelFile.hpp"
#include "scenes/TrackLayout.hpp"

RR_FUZZ_TARGET(level_file) {
    rr::fuzz::FuzzData data;
    const std::string file = "levels/level01.json";
    data.Plant(file, bytes);
    try {
        const rr::LevelFile level = rr::LevelFile::Load(file);
        const rr::TrackLayout layout(level);
    } catch (const rr::AssetError& e) {
        rr::fuzz::FuzzData::RequireOneLine(e, file);
    }
}
