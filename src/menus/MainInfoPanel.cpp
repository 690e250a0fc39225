/*
 * Shows one shared dialog with different texts: each message first enables the GameManager's
 * InfoPanel through OpenPanel, then overwrites both labels. Without a GameManager the labels are
 * still written, but nothing is shown.
 */
#include "menus/MainInfoPanel.hpp"

#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "profile/GameManager.hpp"
#include "profile/ReadOnlySaveNotice.hpp"

namespace rr {
namespace {

void Write(const Weak<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->text = text;
}

}  // namespace

void MainInfoPanel::OnCreated() {
    instance = this;
    Operations::Bind("MainInfoPanel.OpenPanel", this, &MainInfoPanel::OpenPanel);
    Operations::Bind("MainInfoPanel.ShowNotEnoughMoney", this, &MainInfoPanel::ShowNotEnoughMoney);
}

void MainInfoPanel::OnDestroyed() {
    // A newer dialog may have taken over the pointer by now; then it must stay.
    if (instance == this) instance = nullptr;
}

void MainInfoPanel::OpenPanel() {
    if (GameManager::Instance) Show(GameManager::Instance->InfoPanel, true);
}

void MainInfoPanel::ShowNotEnoughMoney() {
    OpenPanel();
    // Emptied because the read-only notice may have left its heading in this label.
    Write(Heading, "");
    Write(Paragraph, "Not Enough Money");
}

void MainInfoPanel::ShowReadOnlySave() {
    OpenPanel();
    Write(Heading, kReadOnlySaveHeading);
    Write(Paragraph, kReadOnlySaveText);
}

}  // namespace rr
