#pragma once

#include <glm/vec4.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class Image;

// Switches its image between white and green. Scene controls hold the component itself
// (there are many), so its operations are not bound by name.
class ColorChanger : public Component {
public:
    static constexpr glm::vec4 kDefaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kChangedColor{0.0f, 1.0f, 0.0f, 1.0f};

    // Its own object's image, taken when created.
    Weak<Image> image;

    void SetDefaultColor();
    void ChangeColor();

protected:
    void OnCreated() override;

private:
    void Paint(glm::vec4 color);
};

}  // namespace rr
