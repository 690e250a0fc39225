// A scene document: read with everything it uses or includes, and checked against the
// game's component tables as the start checks every screen, or refused with one line (which
// may name a document it includes).
#include "fuzz/FuzzData.hpp"
#include "fuzz/FuzzTarget.hpp"
#include "platform/assets/AssetError.hpp"
#include "scenes/SceneDocuments.hpp"

RR_FUZZ_TARGET(scene_document) {
    rr::fuzz::FuzzData data;
    const std::string file = "scenes/main_menu.json";
    data.Plant(file, bytes);
    try {
        rr::SceneDocuments::Load(file);
    } catch (const rr::AssetError& e) {
        rr::fuzz::FuzzData::RequireOneLine(e, "");
    }
}
