/*
 * Runs the car shelf by hiding the buttons of owned cars and moving the remaining ones into the
 * first slots. UpdateStore does both in that order, since the alignment decides by which buttons
 * are still active. The slot layouts are captured on the first alignment and reused from then on.
 * Opening the panel goes through the menu's history when there is one.
 */
#include "menus/StorePanel.hpp"

#include "menus/BackStack.hpp"
#include "menus/CarBuyButton.hpp"
#include "menus/MainMenu.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Toggle.hpp"
#include "profile/S_AllCars.hpp"

namespace rr {

StorePanel* StorePanel::Get() {
    // With neither a kept instance nor a current world the result is null, so callers must check
    // it.
    if (!Instance)
        if (World* world = World::Current()) Instance = world->FindComponent<StorePanel>(true);
    return Instance;
}

void StorePanel::OnCreated() {
    Instance = this;
    Operations::Bind("StorePanel.Init", this, &StorePanel::Init);
    Operations::Bind("StorePanel.UpdateStore", this, &StorePanel::UpdateStore);
    Operations::Bind("StorePanel.OpenPanel", this, &StorePanel::OpenPanel);
    Operations::Bind("StorePanel.OpenCarsPanel", this, &StorePanel::OpenCarsPanel);
    Operations::Bind("StorePanel.ClickCarsToggle", this, &StorePanel::ClickCarsToggle);
}

void StorePanel::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void StorePanel::OnStart() {
    for (const Weak<CarBuyButton>& button : CarBuyButtons)
        if (CarBuyButton* b = button.Get()) b->Init();
}

void StorePanel::Init() { UpdateStore(); }

void StorePanel::UpdateStore() {
    const S_AllCars* catalog = S_AllCars::Instance();
    // This only hides buttons; one that is already hidden is not brought back here.
    for (size_t i = 0; i < CarBuyButtons.size(); ++i) {
        CarBuyButton* button = CarBuyButtons[i].Get();
        if (button && catalog->IsCarBought(static_cast<int>(i) + 1)) button->Obj().SetActive(false);
    }
    AlignCarButtons();
}

void StorePanel::RecordSlots() {
    slots_.clear();
    for (const Weak<RectTransform>& rect : CarButtonRectTransforms) {
        // A missing rect still records a default slot, which keeps slot k matched to rect k.
        SlotLayout slot;
        if (const RectTransform* r = rect.Get()) slot = {r->anchorMin, r->anchorMax, r->anchoredPosition, r->sizeDelta};
        slots_.push_back(slot);
    }
    slotsRecorded_ = true;
}

void StorePanel::AlignCarButtons() {
    // The slots are the rects as the shelf was authored; once buttons have moved, the rects
    // no longer tell, so they are read the first time only.
    if (!slotsRecorded_) RecordSlots();
    size_t slot = 0;
    for (size_t j = 0; j < CarBuyButtons.size() && j < CarButtonRectTransforms.size(); ++j) {
        const CarBuyButton* button = CarBuyButtons[j].Get();
        RectTransform* rect = CarButtonRectTransforms[j].Get();
        // A skipped button does not use up a slot: if buttons 0, 2 and 3 are visible, they take
        // slots 0, 1 and 2. The slot number never passes j, so it stays within the recorded slots
        // while the rect list keeps its length.
        if (!button || !rect || !button->Obj().ActiveSelf()) continue;
        const SlotLayout& layout = slots_[slot++];
        rect->anchorMin = layout.anchorMin;
        rect->anchorMax = layout.anchorMax;
        rect->anchoredPosition = layout.anchoredPosition;
        rect->sizeDelta = layout.sizeDelta;
    }
}

void StorePanel::OpenPanel() {
    SceneObject* p = Panel.Get();
    if (!p) return;
    MainMenu* menu = MainMenu::Instance;
    BackStack* history = BackStack::Instance;
    // The history is used only when the menu is there too; with either one absent the panel is
    // shown without a history entry.
    if (menu && history) {
        if (SceneObject* back = menu->BackButton.Get()) back->SetActive(true);
        history->Push(*p);
    } else {
        p->SetActive(true);
    }
}

void StorePanel::OpenCarsPanel() {
    if (SceneObject* cars = CarsPanel.Get()) cars->SetActive(true);
}

void StorePanel::ClickCarsToggle() {
    if (Toggle* toggle = CarsToggle.Get()) toggle->SetIsOn(true);
}

}  // namespace rr
