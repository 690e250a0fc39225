#pragma once

#include <glm/vec4.hpp>
#include <map>
#include <string>

struct ImDrawList;
struct ImFont;

namespace rr {

struct Rect;

// The look of every sprite the scenes name, read from assets/ui/sprites.json: the game's
// sprites are generated shapes and colours, drawn here straight into the UI pass.
class SpriteBook {
public:
    enum class Shape { Rect, Round, Ring, Star, Finger, Car, Card, Label };
    struct Sprite {
        Shape shape = Shape::Round;
        std::string text;
        glm::vec4 color{1.0f};
        glm::vec4 accent{1.0f};
    };

    // Reads the file; a malformed one throws AssetError naming the field. A missing file
    // leaves the book empty (every sprite a rounded rect).
    void Load(const std::string& path);
    // The sprite of that name, or a rounded rect for one not listed.
    const Sprite& Find(const std::string& name) const;
    size_t Size() const { return sprites_.size(); }

    // Draws `sprite` over `rect` (screen pixels), tinted, `fill` of it shown (0..1) along the
    // image's fill method: 0 none, 1 horizontal, 2 vertical, 3 radial (clockwise from the top).
    static void Draw(ImDrawList& list, ImFont* font, const Sprite& sprite, const Rect& rect, glm::vec4 tint,
                     float fill, int fillMethod);

private:
    std::map<std::string, Sprite> sprites_;
    Sprite fallback_;
};

}  // namespace rr
