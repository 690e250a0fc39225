#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "desktop/MeshChunks.hpp"

namespace rr {

struct Mesh;
class Texture;

// The meshes and textures on the graphics card, each uploaded once when first drawn and
// found again by identity. An entry whose mesh or texture is gone is let go at the next
// sweep (and never mistaken for a new one made at the same address). Textures get mipmaps
// and repeat. Needs the window's OpenGL context to be current.
class GpuMeshCache {
public:
    // Per-vertex attributes: position (0), normal (1), texture coordinates (11), colour (12).
    static constexpr unsigned kPosition = 0, kNormal = 1, kUv = 11, kColor = 12;

    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        // Where the index buffer's triangles lie, for a big mesh (none: drawn whole).
        std::vector<MeshChunks::Chunk> chunks;
    };

    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The attribute locations from first to last (but the per-vertex ones) advance per instance.
    const GpuMesh& MeshFor(const std::shared_ptr<const Mesh>& mesh, unsigned firstInstanceAttribute,
                           unsigned lastInstanceAttribute);
    // The texture's name on the card; a plain white one for none.
    unsigned TextureFor(const std::shared_ptr<const Texture>& texture);
    // Lets go of what no longer exists.
    void Sweep();
    size_t MeshCount() const { return meshes_.size(); }
    size_t TextureCount() const { return textures_.size(); }

private:
    struct MeshEntry {
        std::weak_ptr<const Mesh> source;
        GpuMesh gpu;
    };
    struct TextureEntry {
        std::weak_ptr<const Texture> source;
        unsigned id = 0;
    };

    static void Release(GpuMesh& gpu);
    GpuMesh Upload(const Mesh& mesh, unsigned firstInstanceAttribute, unsigned lastInstanceAttribute) const;
    static unsigned Upload(const Texture& texture);

    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    unsigned white_ = 0;
};

}  // namespace rr
