/*
 * Uploads meshes and textures to the graphics card on first request and hands back the stored copy
 * afterwards. Entries are keyed by the source's address, with a weak pointer beside it to tell
 * whether that source still lives. A dead entry is replaced when its address comes up again, or
 * removed by Sweep; until then it keeps its card memory. Changes made to a source after its upload
 * are not picked up.
 */
#include "desktop/GpuMeshCache.hpp"

#include <epoxy/gl.h>
#include <vector>

#include "platform/render/Mesh.hpp"
#include "platform/render/Texture.hpp"

namespace rr {
namespace {

// Position, normal, texture coordinates and colour make 12 floats, or 48 bytes, per vertex; the
// insert order and the attribute offsets in Upload must match this.
constexpr int kVertexFloats = 3 + 3 + 2 + 4;

// With a buffer bound, OpenGL takes the pointer argument as a byte offset: 8 floats become 32.
const void* FloatOffset(int floats) { return reinterpret_cast<const void*>(size_t(floats) * sizeof(float)); }

}  // namespace

GpuMeshCache::~GpuMeshCache() {
    for (auto& [key, entry] : meshes_) Release(entry.gpu);
    for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.id);
    if (white_) glDeleteTextures(1, &white_);
}

// Zeroing the names afterwards is what makes MeshFor see the entry as needing an upload.
void GpuMeshCache::Release(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
    gpu = {};
}

// `mesh` must not be null. The attribute range counts only when the mesh is uploaded, so callers
// sharing a mesh need the same range. The reference survives later insertions, as unordered_map
// does not move its elements, but not the sweep that erases the entry.
const GpuMeshCache::GpuMesh& GpuMeshCache::MeshFor(const std::shared_ptr<const Mesh>& mesh,
                                                    unsigned firstInstanceAttribute, unsigned lastInstanceAttribute) {
    auto [found, made] = meshes_.try_emplace(mesh.get());
    MeshEntry& entry = found->second;
    if (!made && entry.source.expired()) Release(entry.gpu);  // another mesh now lives at that address
    if (made || !entry.gpu.vao) {
        entry.source = mesh;
        entry.gpu = Upload(*mesh, firstInstanceAttribute, lastInstanceAttribute);
    }
    return entry.gpu;
}

GpuMeshCache::GpuMesh GpuMeshCache::Upload(const Mesh& mesh, unsigned firstInstanceAttribute,
                                           unsigned lastInstanceAttribute) const {
    std::vector<float> vertices;
    vertices.reserve(mesh.VertexCount() * kVertexFloats);
    // Guards both the loop and the index upload, since the loop reads four arrays with one
    // counter.
    const bool whole = mesh.Problem().empty();
    for (size_t i = 0; whole && i < mesh.VertexCount(); ++i) {
        const glm::vec3 &p = mesh.positions[i], &n = mesh.normals[i];
        const glm::vec2& t = mesh.uvs[i];
        const glm::vec4& c = mesh.colors[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, c.r, c.g, c.b, c.a});
    }
    GpuMesh gpu;
    // A mesh that does not hang together is drawn as nothing rather than read out of bounds.
    gpu.indexCount = whole ? static_cast<int>(mesh.indices.size()) : 0;
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    // The vertex array does not record this binding itself; each glVertexAttribPointer call below
    // captures it.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = kVertexFloats * sizeof(float);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, FloatOffset(0));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, FloatOffset(3));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, FloatOffset(6));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, FloatOffset(8));
    // This binding is stored in the vertex array, so it must happen while gpu.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    if (whole) {
        std::vector<std::uint32_t> indices;
        // Split fills `indices`, and those are uploaded rather than the mesh's own list, so that
        // the chunks describe the buffer on the card.
        gpu.chunks = MeshChunks::Split(mesh, indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    // Divisor 1 advances an attribute once per instance. A range of 2 to 12 enables 2 to 10 and
    // skips 11 and 12. No data source is set here, so one must be given before drawing.
    for (unsigned a = firstInstanceAttribute; a <= lastInstanceAttribute; ++a) {
        if (a == kPosition || a == kNormal || a == kUv || a == kColor) continue;  // per vertex
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // Unbinding keeps later index buffer bindings from changing this mesh's vertex array.
    glBindVertexArray(0);
    return gpu;
}

unsigned GpuMeshCache::TextureFor(const std::shared_ptr<const Texture>& texture) {
    if (!texture) {
        // The white pixel is made on first need and shared; it lies outside the map, so Sweep
        // leaves it until the destructor.
        if (!white_) {
            const std::vector<std::uint8_t> white(4, 255);
            white_ = Upload(Texture("white", 1, 1, white));
        }
        return white_;
    }
    auto [found, made] = textures_.try_emplace(texture.get());
    TextureEntry& entry = found->second;
    if (!made && entry.source.expired()) {
        glDeleteTextures(1, &entry.id);
        // A zero name sends the entry through the upload below, which also points it at the new
        // source.
        entry.id = 0;
    }
    if (!entry.id) {
        entry.source = texture;
        entry.id = Upload(*texture);
    }
    return entry.id;
}

// Leaves the new texture bound to the active texture unit.
unsigned GpuMeshCache::Upload(const Texture& texture) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Pixel rows are read as tightly packed, whatever alignment was set before.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Pixels().data());
    // The minifying filter reads mipmaps; without the full chain the texture would be incomplete
    // and not sample properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

void GpuMeshCache::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Release(it->second.gpu);
            // erase returns the next entry, so the iterator advances only in the other branch.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace rr
