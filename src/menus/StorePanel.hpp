#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class CarBuyButton;
class RectTransform;
class SceneObject;
class Toggle;

// The store's car shelf: a button for each car the player does not own yet. Owned cars
// leave the shelf and the remaining buttons close ranks in shelf order.
class StorePanel : public Component {
public:
    // Found among the live components on first use (see Get()), kept while it lives.
    static inline thread_local StorePanel* Instance = nullptr;

    // Where a shelf slot sits: a rect's anchors, anchored position and size.
    struct SlotLayout {
        glm::vec2 anchorMin{0.5f, 0.5f};
        glm::vec2 anchorMax{0.5f, 0.5f};
        glm::vec2 anchoredPosition{0.0f, 0.0f};
        glm::vec2 sizeDelta{100.0f, 100.0f};
    };

    Weak<SceneObject> Panel;
    Weak<SceneObject> CarsPanel;
    Weak<Toggle> CarsToggle;
    // The button at position i sells car i + 1.
    std::vector<Weak<CarBuyButton>> CarBuyButtons;
    // The same buttons' rects, same order; rect k as authored is slot k of the shelf.
    std::vector<Weak<RectTransform>> CarButtonRectTransforms;

    // The live store, looked up among the loaded components when none is kept yet.
    static StorePanel* Get();

    void Init();
    // Takes owned cars off the shelf and closes the ranks. Called at menu start.
    void UpdateStore();
    // Gives the visible buttons slots 0, 1, 2, ... in shelf order.
    void AlignCarButtons();
    // In the menu through the panel history (back button on); elsewhere it just shows.
    void OpenPanel();
    void OpenCarsPanel();
    void ClickCarsToggle();

    const std::vector<SlotLayout>& Slots() const { return slots_; }

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void RecordSlots();

    std::vector<SlotLayout> slots_;
    bool slotsRecorded_ = false;
};

}  // namespace rr
