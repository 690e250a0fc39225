/*
 * Switches star icons on, never off: a count of 2 lights Stars[0] and Stars[1], zero or less
 * lights none.
 */
#include "menus/LevelButton.hpp"

#include "platform/core/SceneObject.hpp"

namespace rr {

void LevelButton::ShowStars(int count) const {
    for (int i = 0; i < count && i < static_cast<int>(Stars.size()); ++i)
        if (SceneObject* star = Stars[i].Get()) star->SetActive(true);
}

}  // namespace rr
