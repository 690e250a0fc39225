#include "menus/InformationDetails.hpp"

#include "menus/InformationPanel.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"

namespace rr {

// Its own scene rather than "the" dialog scene by index: with two dialogs open, the button of
// each closes that one.
void InformationDetails::Close() {
    if (Scene* scene = Obj().GetScene()) GetWorld().UnloadSceneAsync(*scene);
}

void InformationDetails::OnCreated() { Operations::Bind("InformationDetails.Close", this, &InformationDetails::Close); }

void InformationDetails::OnStart() {
    const InformationPanel* panel = InformationPanel::Instance;
    if (!panel) {
        Log::Error("The message dialog opened with no InformationPanel alive to give it its texts");
        return;
    }
    if (Text* heading = infoHeading.Get()) heading->text = panel->Heading;
    if (Text* paragraph = infoParagraph.Get()) paragraph->text = panel->Paragraph;
}

}  // namespace rr
