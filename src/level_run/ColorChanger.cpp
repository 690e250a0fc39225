/*
 * Tints the object's image with one of two fixed colours; without an image both calls do nothing.
 */
#include "level_run/ColorChanger.hpp"

#include "platform/ui/Image.hpp"

namespace rr {

void ColorChanger::OnCreated() { image = GetComponent<Image>(); }

void ColorChanger::SetDefaultColor() { Paint(kDefaultColor); }

void ColorChanger::ChangeColor() { Paint(kChangedColor); }

void ColorChanger::Paint(glm::vec4 color) {
    if (Image* target = image.Get()) target->color = color;
}

}  // namespace rr
