#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "desktop/GlProgram.hpp"

struct ImDrawData;
struct ImDrawList;

namespace rr {

// Draws the canvases' Dear ImGui draw data into the window, in the order it was made and to
// the same pixels as ImGui's own OpenGL renderer, for less work on a software renderer:
// stretches of flat-coloured triangles (every panel, button and shape; they sample the
// atlas's white pixel) go through a shader that reads no texture, the wholly opaque ones
// with blending off, and nothing before the last opaque layer that covers the whole window
// is drawn at all. Small stretches stay with the glyphs, so the draw calls stay few.
class UiRenderer {
public:
    // How a stretch of triangles is drawn.
    enum class Kind { Textured, Flat, Opaque };
    struct Stretch {
        Kind kind = Kind::Textured;
        unsigned first = 0;  // index into the command's indices
        unsigned count = 0;  // indices
        float area = 0.0f;   // pixels
    };
    // A stretch of a cheaper kind smaller than this many pixels is drawn with its neighbours.
    static constexpr float kLeastStretchPixels = 4096.0f;

    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs the window's OpenGL context; false with `error` when a program does not build.
    bool Init(std::string& error);
    void Render(const ImDrawData& data, glm::ivec2 framebuffer);

    // The stretches of indices [first, first + count) of `list`: the triangles sorted into
    // kinds, `whiteUv` being the atlas's white pixel; small stretches merged with their neighbours.
    static std::vector<Stretch> Split(const ImDrawList& list, unsigned first, unsigned count, unsigned vertexOffset,
                                      glm::vec2 whiteUv);
    // Whether `stretch` on its own fills the whole of a `screen`-sized window.
    static bool CoversScreen(const ImDrawList& list, const Stretch& stretch, unsigned vertexOffset, glm::vec2 screen);

    // Triangles and draw calls of the last Render, and the triangles it left out as hidden.
    size_t DrawCalls() const { return drawCalls_; }
    size_t HiddenTriangles() const { return hidden_; }

private:
    struct Saved;
    void Setup(const ImDrawData& data, glm::ivec2 framebuffer);
    void Use(Kind kind);

    GlProgram textured_, flat_;
    unsigned vao_ = 0, vertices_ = 0, indices_ = 0;
    int texturedMatrix_ = -1, flatMatrix_ = -1;
    Kind current_ = Kind::Textured;
    size_t drawCalls_ = 0;
    size_t hidden_ = 0;
};

}  // namespace rr
