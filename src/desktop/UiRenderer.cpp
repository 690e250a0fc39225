/*
 * Draws ImGui's draw data with OpenGL while avoiding texture lookups, blending and hidden layers
 * where it can. Render plans first: Split cuts each command into stretches of one Kind, and
 * CoversScreen looks for the last opaque rectangle over the whole window. The drawing pass then
 * starts at that rectangle, with Use switching program and blending only where the kind changes.
 * `current_` mirrors the GL state, so Setup has to run before the first Use, and Saved must exist
 * before Setup to put the caller's state back. A GL context has to be current throughout, and
 * Render does nothing until both programs are built.
 */
#include "desktop/UiRenderer.hpp"

#include <cmath>
#include <cstddef>
#include <epoxy/gl.h>
#include <imgui.h>

namespace rr {
namespace {

// ImGui's own vertex shader; the fragment shaders are its textured one and the same without
// the texture, whose white pixel multiplies by exactly one.
const char* const kVertex = R"(#version 330 core
layout (location = 0) in vec2 Position;
layout (location = 1) in vec2 UV;
layout (location = 2) in vec4 Color;
uniform mat4 ProjMtx;
out vec2 Frag_UV;
out vec4 Frag_Color;
void main() {
    Frag_UV = UV;
    Frag_Color = Color;
    gl_Position = ProjMtx * vec4(Position.xy, 0, 1);
}
)";

const char* const kTexturedFragment = R"(#version 330 core
in vec2 Frag_UV;
in vec4 Frag_Color;
uniform sampler2D Texture;
layout (location = 0) out vec4 Out_Color;
void main() { Out_Color = Frag_Color * texture(Texture, Frag_UV.st); }
)";

const char* const kFlatFragment = R"(#version 330 core
in vec2 Frag_UV;
in vec4 Frag_Color;
layout (location = 0) out vec4 Out_Color;
void main() { Out_Color = Frag_Color; }
)";

using Kind = UiRenderer::Kind;

// `index` is a place in the index buffer, and the number stored there counts from the command's
// vertex offset. The draw call adds the same offset as its base vertex.
const ImDrawVert& Corner(const ImDrawList& list, unsigned index, unsigned vertexOffset) {
    return list.VtxBuffer[int(vertexOffset + list.IdxBuffer[int(index)])];
}

// Half the cross product of two edges, made positive so that winding does not matter: (0,0),
// (100,0), (0,50) gives 2500 square pixels.
float Area(const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c) {
    return 0.5f * std::abs((b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) - (c.pos.x - a.pos.x) * (b.pos.y - a.pos.y));
}

// Exact comparison works because ImGui copies the same white-pixel coordinates into its solid
// vertices. Alpha is interpolated across a triangle, so all three corners must be at 255 before
// blending can be dropped; a smoothed edge that fades to zero is Flat.
Kind KindOf(const ImDrawVert* corners[3], glm::vec2 whiteUv) {
    bool opaque = true;
    for (int i = 0; i < 3; ++i) {
        if (corners[i]->uv.x != whiteUv.x || corners[i]->uv.y != whiteUv.y) return Kind::Textured;
        opaque = opaque && (corners[i]->col & IM_COL32_A_MASK) == IM_COL32_A_MASK;
    }
    return opaque ? Kind::Opaque : Kind::Flat;
}

// Which corner of the window a vertex lies on or beyond: bit 0 right, bit 1 bottom; -1 none.
int WindowCorner(const ImDrawVert& v, glm::vec2 screen) {
    const bool left = v.pos.x <= 0.0f, right = v.pos.x >= screen.x, top = v.pos.y <= 0.0f, bottom = v.pos.y >= screen.y;
    // A vertex must be at or past a vertical and a horizontal edge together. The corners number 0
    // top left, 1 top right, 2 bottom left, 3 bottom right.
    if ((!left && !right) || (!top && !bottom)) return -1;
    return (right ? 1 : 0) | (bottom ? 2 : 0);
}

// The corners a triangle's three vertices stand on, as a set of bits; 0 unless all three
// are on distinct window corners.
int CornerSet(const ImDrawList& list, unsigned first, unsigned vertexOffset, glm::vec2 screen) {
    int set = 0;
    for (unsigned i = 0; i < 3; ++i) {
        const int corner = WindowCorner(Corner(list, first + i, vertexOffset), screen);
        // Refusing a corner seen before rules out collapsed triangles. Corners 0, 1 and 3 give the
        // bits 1 + 2 + 8 = 11.
        if (corner < 0 || (set & (1 << corner))) return 0;
        set |= 1 << corner;
    }
    return set;
}

}  // namespace

// The state ImGui's renderer leaves as it found: what the 3D pass set up stays set.
struct UiRenderer::Saved {
    GLint program = 0, texture = 0, activeTexture = 0, arrayBuffer = 0, vertexArray = 0;
    GLint viewport[4] = {}, scissorBox[4] = {};
    GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0, blendEquation = 0;
    GLboolean blend = 0, cull = 0, depth = 0, stencil = 0, scissor = 0;

    Saved() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        // The active unit is read before this switch, and the texture binding after it, so the
        // binding saved is that of unit 0, the one the UI uses.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquation);
        blend = glIsEnabled(GL_BLEND);
        cull = glIsEnabled(GL_CULL_FACE);
        depth = glIsEnabled(GL_DEPTH_TEST);
        stencil = glIsEnabled(GL_STENCIL_TEST);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
    }

    ~Saved() {
        glUseProgram(GLuint(program));
        // This relies on unit 0 still being active, as Setup leaves it; only then does the
        // caller's unit come back.
        glBindTexture(GL_TEXTURE_2D, GLuint(texture));
        glActiveTexture(GLenum(activeTexture));
        // The index buffer binding belongs to the vertex array, so it returns with this call and
        // needs no field of its own.
        glBindVertexArray(GLuint(vertexArray));
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer));
        glBlendEquation(GLenum(blendEquation));
        glBlendFuncSeparate(GLenum(blendSrcRgb), GLenum(blendDstRgb), GLenum(blendSrcAlpha), GLenum(blendDstAlpha));
        const auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        set(GL_BLEND, blend);
        set(GL_CULL_FACE, cull);
        set(GL_DEPTH_TEST, depth);
        set(GL_STENCIL_TEST, stencil);
        set(GL_SCISSOR_TEST, scissor);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    }
};

// The GL context must still be current here. Names that are still zero are skipped.
UiRenderer::~UiRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertices_) glDeleteBuffers(1, &vertices_);
    if (indices_) glDeleteBuffers(1, &indices_);
}

bool UiRenderer::Init(std::string& error) {
    if (!textured_.Build("ui", kVertex, kTexturedFragment, error) || !flat_.Build("flat ui", kVertex, kFlatFragment, error))
        return false;
    texturedMatrix_ = textured_.Location("ProjMtx");
    flatMatrix_ = flat_.Location("ProjMtx");
    // A uniform is written to the program in use, so Use comes before setting the sampler to unit
    // 0.
    textured_.Use();
    textured_.Set("Texture", 0);
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    // The vertex array records this binding, which is why Render can refill the index buffer
    // without binding it again. The vertex buffer is only remembered through the attribute
    // pointers below, so Render does bind that one.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, uv)));
    // The colour is four bytes; GL_TRUE maps 0..255 to 0..1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    return true;
}

std::vector<UiRenderer::Stretch> UiRenderer::Split(const ImDrawList& list, unsigned first, unsigned count,
                                                   unsigned vertexOffset, glm::vec2 whiteUv) {
    std::vector<Stretch> raw;
    // Steps by whole triangles; an incomplete one at the end would be left out.
    for (unsigned i = first; i + 3 <= first + count; i += 3) {
        const ImDrawVert* corners[3] = {&Corner(list, i, vertexOffset), &Corner(list, i + 1, vertexOffset),
                                        &Corner(list, i + 2, vertexOffset)};
        const Kind kind = KindOf(corners, whiteUv);
        const float area = Area(*corners[0], *corners[1], *corners[2]);
        // A new stretch begins only where the kind changes, so triangles keep their order, which
        // blending depends on.
        if (raw.empty() || raw.back().kind != kind) raw.push_back({kind, i, 0, 0.0f});
        raw.back().count += 3;
        raw.back().area += area;
    }
    // A small cheap stretch is not worth its draw call: it goes with the textured ones.
    std::vector<Stretch> merged;
    for (Stretch stretch : raw) {
        // Textured can stand in for either other kind: the white pixel multiplies by one, and
        // blending at full alpha replaces what is below. Changing the kind before comparing lets
        // neighbours join: 30 textured indices, 6 small flat ones and 12 textured become one
        // stretch of 48.
        if (stretch.kind != Kind::Textured && stretch.area < kLeastStretchPixels) stretch.kind = Kind::Textured;
        if (!merged.empty() && merged.back().kind == stretch.kind) {
            merged.back().count += stretch.count;
            merged.back().area += stretch.area;
        } else {
            merged.push_back(stretch);
        }
    }
    return merged;
}

bool UiRenderer::CoversScreen(const ImDrawList& list, const Stretch& stretch, unsigned vertexOffset, glm::vec2 screen) {
    if (stretch.kind != Kind::Opaque) return false;
    // Two triangles on the window's four corners, split along a diagonal: a rectangle over it all.
    for (unsigned i = stretch.first; i + 6 <= stretch.first + stretch.count; i += 3) {
        const int a = CornerSet(list, i, vertexOffset, screen), b = CornerSet(list, i + 3, vertexOffset, screen);
        const int shared = a & b;
        if (!a || !b || (a | b) != 0xF) continue;
        // The shared corners must be opposite ones. Triangles 0-1-3 and 0-3-2 give 11 and 13,
        // which share 9: corners 0 and 3. Two triangles sharing a side of the window instead would
        // overlap and leave a gap.
        if (shared == ((1 << 0) | (1 << 3)) || shared == ((1 << 1) | (1 << 2))) return true;
    }
    return false;
}

void UiRenderer::Setup(const ImDrawData& data, glm::ivec2 framebuffer) {
    // Draws to the window itself. Saved does not hold the framebuffer binding, so this one remains
    // after Render.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, framebuffer.x, framebuffer.y);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Stored column by column. Dividing by t - b flips y, since ImGui counts down from the top: in
    // an 800 by 600 window (0,0) maps to (-1,1) and (800,600) to (1,-1).
    const float projection[16] = {2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0,
                                  (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    // Both programs get the matrix now because Use does not set it later. The textured one goes
    // last to agree with `current_`, as does the blending enabled above.
    flat_.Use();
    glUniformMatrix4fv(flatMatrix_, 1, GL_FALSE, projection);
    textured_.Use();
    glUniformMatrix4fv(texturedMatrix_, 1, GL_FALSE, projection);
    current_ = Kind::Textured;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
}

// Flat and Opaque share a program, and Textured and Flat share blending. Going from Flat to Opaque
// therefore only turns blending off, while Opaque to Textured changes both.
void UiRenderer::Use(Kind kind) {
    if (kind == current_) return;
    if ((kind == Kind::Textured) != (current_ == Kind::Textured)) (kind == Kind::Textured ? textured_ : flat_).Use();
    if ((kind == Kind::Opaque) != (current_ == Kind::Opaque)) kind == Kind::Opaque ? glDisable(GL_BLEND) : glEnable(GL_BLEND);
    current_ = kind;
}

void UiRenderer::Render(const ImDrawData& data, glm::ivec2 framebuffer) {
    drawCalls_ = 0;
    hidden_ = 0;
    if (framebuffer.x <= 0 || framebuffer.y <= 0 || !textured_.Valid() || !flat_.Valid()) return;
    const glm::vec2 screen(data.DisplaySize.x, data.DisplaySize.y);
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    const glm::vec2 whiteUv(white.x, white.y);
    // Every command's stretches first, to find the last opaque layer over the whole window.
    struct Planned {
        int list = 0;
        const ImDrawCmd* command = nullptr;
        std::vector<Stretch> stretches;
    };
    std::vector<Planned> plan;
    // Left at zero when no layer covers the window, so everything is drawn.
    size_t startCommand = 0, startStretch = 0;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        for (const ImDrawCmd& command : list.CmdBuffer) {
            if (command.UserCallback) continue;  // the canvases set none
            Planned planned{l, &command, Split(list, command.IdxOffset, command.ElemCount, command.VtxOffset, whiteUv)};
            // A covering rectangle hides what is below only if its clip rectangle lets all of it
            // through.
            const bool wholeClip = command.ClipRect.x <= 0.0f && command.ClipRect.y <= 0.0f &&
                                   command.ClipRect.z >= screen.x && command.ClipRect.w >= screen.y;
            for (size_t s = 0; wholeClip && s < planned.stretches.size(); ++s)
                if (CoversScreen(list, planned.stretches[s], command.VtxOffset, screen)) {
                    // The command has not been added yet, so the present size is the index it will
                    // get. Later finds overwrite earlier ones, leaving the topmost cover.
                    startCommand = plan.size();
                    startStretch = s;
                }
            plan.push_back(std::move(planned));
        }
    }
    // Its destructor restores the caller's state when Render ends, after the last GL call below.
    const Saved saved;
    Setup(data, framebuffer);
    int uploaded = -1;
    for (size_t c = 0; c < plan.size(); ++c) {
        const Planned& planned = plan[c];
        const ImDrawList& list = *data.CmdLists[planned.list];
        // Skipped before the upload, so a list that lies wholly under the cover never has its
        // buffers sent.
        if (c < startCommand) {
            hidden_ += planned.command->ElemCount / 3;
            continue;
        }
        // Commands of one list follow one another in the plan, so each list is uploaded at most
        // once.
        if (uploaded != planned.list) {
            glBindBuffer(GL_ARRAY_BUFFER, vertices_);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.VtxBuffer.Size) * GLsizeiptr(sizeof(ImDrawVert)),
                         list.VtxBuffer.Data, GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.IdxBuffer.Size) * GLsizeiptr(sizeof(ImDrawIdx)),
                         list.IdxBuffer.Data, GL_STREAM_DRAW);
            uploaded = planned.list;
        }
        const ImVec4& clip = planned.command->ClipRect;
        const ImVec2 origin = data.DisplayPos;
        // An empty clip shows nothing, and GL rejects a negative scissor size.
        if (clip.z - origin.x <= clip.x - origin.x || clip.w - origin.y <= clip.y - origin.y) continue;
        // GL measures the scissor box from the bottom: with a framebuffer 600 high, a clip from y
        // 100 to 250 starts at 350 and is 150 high.
        glScissor(int(clip.x - origin.x), int(float(framebuffer.y) - (clip.w - origin.y)), int(clip.z - clip.x),
                  int(clip.w - clip.y));
        glBindTexture(GL_TEXTURE_2D, GLuint(reinterpret_cast<intptr_t>(planned.command->TextureId)));
        // Only the covering command starts partway through, at the covering stretch; later ones
        // are drawn whole.
        for (size_t s = c == startCommand ? startStretch : 0; s < planned.stretches.size(); ++s) {
            const Stretch& stretch = planned.stretches[s];
            Use(stretch.kind);
            // GL wants the start as a byte offset: with 16-bit indices, a stretch starting at
            // index 12 begins at byte 24.
            glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(stretch.count),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     reinterpret_cast<const void*>(size_t(stretch.first) * sizeof(ImDrawIdx)),
                                     GLint(planned.command->VtxOffset));
            ++drawCalls_;
        }
        // Adds the triangles under the cover within its own command, which the skip above did not
        // count.
        if (c == startCommand)
            for (size_t s = 0; s < startStretch; ++s) hidden_ += planned.stretches[s].count / 3;
    }
    glBindVertexArray(0);
}

}  // namespace rr
