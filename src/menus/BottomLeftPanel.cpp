/*
 * Shows, hides and moves the two corner buttons as a pair, either through direct calls on Instance
 * or through the bound operations. Widgets that are not set or have gone are skipped.
 */
#include "menus/BottomLeftPanel.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace rr {
namespace {

void SetAnchoredY(const Weak<SceneObject>& object, float y) {
    SceneObject* o = object.Get();
    if (RectTransform* rect = o ? o->GetComponent<RectTransform>() : nullptr) rect->anchoredPosition.y = y;
}

}  // namespace

void BottomLeftPanel::OnCreated() {
    Instance = this;
    Operations::Bind("BottomLeftPanel.ShowBottomLeftPanel", this, &BottomLeftPanel::ShowBottomLeftPanel);
    Operations::Bind("BottomLeftPanel.MoveUpBottomLeftPanel", this, &BottomLeftPanel::MoveUpBottomLeftPanel);
}

void BottomLeftPanel::OnDestroyed() {
    // Cleared only while it still points here, so a newer panel that has already registered itself
    // keeps its place.
    if (Instance == this) Instance = nullptr;
}

void BottomLeftPanel::ShowBottomLeftPanel(bool yes) {
    Show(StoreButton, yes);
    Show(MoreGamesButton, yes);
    if (yes) {
        if (Animator* a = animator.Get()) a->SetTrigger(trigger);
    } else {
        Show(AnimatedObject, false);
    }
}

void BottomLeftPanel::MoveUpBottomLeftPanel(bool yes) {
    // For example, yes puts both buttons at y 160, whatever their height was before.
    const float y = yes ? kRaisedY : kLoweredY;
    SetAnchoredY(StoreButton, y);
    SetAnchoredY(MoreGamesButton, y);
}

}  // namespace rr
