/*
 * Adds the catalog's car models to a garage that the home document has already built, so it must
 * run after that build, and rejects the document when the panel or its Cars object is absent.
 */
#include "scenes/ClassicGarageSceneContent.hpp"

#include "classic_run/AllGameCarsInfo.hpp"
#include "menus/GarageSelectionPanel.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/document/SceneDocument.hpp"
#include "scenes/ShowroomCars.hpp"

namespace rr {

void ClassicGarageSceneContent::Build(Scene& scene, const SceneDocument& home) {
    SceneObject* showroom = scene.Find("GarageShowroom");
    // A null showroom skips the component lookup, so either absence ends in the one error below.
    auto* garage = showroom ? showroom->GetComponent<GarageSelectionPanel>() : nullptr;
    SceneObject* cars = scene.Find("GarageShowroom/Cars");
    if (!garage || !cars)
        throw AssetError(home.File(), "objects",
                         "the classic home needs a \"GarageShowroom\" with a GarageSelectionPanel and its \"Cars\" "
                         "(include ui/classic_showroom.json)");
    garage->Cars = ShowroomCars::Add(*cars, AllGameCarsInfo::Instance()->carTemplates);
}

}  // namespace rr
