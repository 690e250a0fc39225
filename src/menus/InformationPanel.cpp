/*
 * Holds the message dialog's texts and loads its scene. The load is asynchronous and the dialog
 * copies the texts when it starts, so they must stay unchanged until then.
 */
#include "menus/InformationPanel.hpp"

#include "loading/BuildIndex.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"

namespace rr {

void InformationPanel::Open() { GetWorld().LoadSceneAsync(BuildIndex::kMessageDialog, LoadMode::Additive); }

void InformationPanel::NotEnoughMoney() {
    // Clears any heading left by an earlier message.
    Heading = "";
    Paragraph = "Not Enough Money";
    Open();
}

void InformationPanel::OnCreated() {
    Instance = this;
    Operations::Bind("InformationPanel.Open", this, &InformationPanel::Open);
    Operations::Bind("InformationPanel.NotEnoughMoney", this, &InformationPanel::NotEnoughMoney);
}

void InformationPanel::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace rr
