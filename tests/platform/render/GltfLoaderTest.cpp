/*
 * Writes a small glTF model to a temporary directory, loads it and checks the mesh, material and
 * picture that come out. Buffer makes the vertex and index bytes and Document the JSON describing
 * them; WriteGltf stores the two as separate files and WriteGlb packs them into one. Both forms
 * must pass the same ExpectTheQuad. The last test loads files that must fail and inspects the
 * error.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image_write.h>

#include "platform/assets/AssetError.hpp"
#include "platform/render/GltfLoader.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/Texture.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;

// A one-quad model as an artist's tool would write it: a 2 m square facing up, its texture
// a 2×2 picture, under a node lifted 2 m whose child is scaled by 3 across.
class GltfLoaderTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's files.
    // Tests within one process share the path, so TearDown empties it between them.
    fs::path dir = fs::temp_directory_path() / ("rr_gltf_" + std::to_string(::getpid()));

    void SetUp() override {
        fs::create_directories(dir);
        // RGB rows from the top: red and green, then blue and white. The four differ, so a flipped
        // or swapped picture would show in the corner checks.
        const unsigned char picture[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
        ASSERT_NE(stbi_write_png((dir / "quad.png").string().c_str(), 2, 2, 3, picture, 2 * 3), 0);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The default completes the quad's second triangle. A larger value, such as 9, points past the
    // four vertices and makes a file that must be refused.
    std::vector<unsigned char> Buffer(std::uint16_t lastIndex = 3) const {
        const float positions[] = {-1, 0, -1, -1, 0, 1, 1, 0, 1, 1, 0, -1};
        const float normals[] = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
        const float uvs[] = {0, 0, 0, 1, 1, 1, 1, 0};
        const std::uint16_t indices[] = {0, 1, 2, 0, 2, lastIndex};
        std::vector<unsigned char> bytes;
        const auto put = [&](const void* data, size_t size) {
            const auto* p = static_cast<const unsigned char*>(data);
            bytes.insert(bytes.end(), p, p + size);
        };
        // The order and sizes must match the offsets in Document: positions take bytes 0 to 47,
        // normals 48 to 95, texture coordinates 96 to 127 and indices 128 to 139.
        put(positions, sizeof positions);
        put(normals, sizeof normals);
        put(uvs, sizeof uvs);
        put(indices, sizeof indices);
        return bytes;
    }

    nlohmann::json Document(const nlohmann::json& buffer) const {
        // The mesh hangs on the child node, so its corner (-1, 0, -1) is first scaled to (-3, 0,
        // -1) and then lifted by the parent to (-3, 2, -1). Component type 5126 is a float and
        // 5123 an unsigned 16-bit integer, as in Buffer's arrays.
        nlohmann::json doc = nlohmann::json::parse(R"({
          "asset": {"version": "2.0"},
          "scene": 0,
          "scenes": [{"nodes": [0]}],
          "nodes": [{"translation": [0, 2, 0], "children": [1]}, {"scale": [3, 1, 1], "mesh": 0}],
          "meshes": [{"name": "quad", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2},
                                                     "indices": 3, "material": 0}]}],
          "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0.5, 0.25, 1], "baseColorTexture": {"index": 0}}}],
          "textures": [{"source": 0}],
          "images": [{"uri": "quad.png"}],
          "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3", "min": [-1, 0, -1], "max": [1, 0, 1]},
            {"bufferView": 0, "byteOffset": 48, "componentType": 5126, "count": 4, "type": "VEC3"},
            {"bufferView": 0, "byteOffset": 96, "componentType": 5126, "count": 4, "type": "VEC2"},
            {"bufferView": 1, "componentType": 5123, "count": 6, "type": "SCALAR"}],
          "bufferViews": [{"buffer": 0, "byteLength": 128}, {"buffer": 0, "byteOffset": 128, "byteLength": 12}]
        })");
        doc["buffers"] = nlohmann::json::array({buffer});
        return doc;
    }

    fs::path WriteGltf(std::uint16_t lastIndex = 3) const {
        const std::vector<unsigned char> bytes = Buffer(lastIndex);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anyone loads the file.
        std::ofstream(dir / "quad.bin", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        nlohmann::json doc = Document({{"uri", "quad.bin"}, {"byteLength", bytes.size()}});
        std::ofstream(dir / "quad.gltf") << doc.dump();
        return dir / "quad.gltf";
    }

    // The same model in one binary file: the JSON chunk, then the buffer's chunk.
    fs::path WriteGlb() const {
        std::vector<unsigned char> bin = Buffer();
        // The buffer has no uri here, which in glTF's binary form refers it to the binary chunk.
        // Its length is taken before any padding is added.
        std::string json = Document({{"byteLength", bin.size()}}).dump();
        while (json.size() % 4) json.push_back(' ');
        while (bin.size() % 4) bin.push_back(0);
        // Counts the 12-byte file header and an 8-byte header for each chunk. Chunks must fill
        // whole 4-byte words, so this has to come after the padding.
        const std::uint32_t total = 12 + 8 + std::uint32_t(json.size()) + 8 + std::uint32_t(bin.size());
        std::ofstream out(dir / "quad.glb", std::ios::binary);
        const auto word = [&](std::uint32_t w) { out.write(reinterpret_cast<const char*>(&w), 4); };
        out.write("glTF", 4);
        word(2);
        word(total);
        word(std::uint32_t(json.size()));
        out.write("JSON", 4);
        out.write(json.data(), std::streamsize(json.size()));
        word(std::uint32_t(bin.size()));
        // The explicit length writes the zero that ends this four-byte chunk type.
        out.write("BIN\0", 4);
        out.write(reinterpret_cast<const char*>(bin.data()), std::streamsize(bin.size()));
        return dir / "quad.glb";
    }
};

// Must return void, because GoogleTest's ASSERT macros leave the function with a plain return.
// They guard the accesses to the part and its texture that follow.
void ExpectTheQuad(const Model& model) {
    ASSERT_EQ(model.parts.size(), 1u);
    const Model::Part& part = model.parts[0];
    const Mesh& mesh = *part.mesh;
    EXPECT_EQ(mesh.Problem(), "");
    EXPECT_EQ(mesh.name, "quad");
    EXPECT_EQ(mesh.VertexCount(), 4u);
    EXPECT_EQ(mesh.TriangleCount(), 2u);
    // The nodes' lift and stretch are baked in.
    EXPECT_EQ(mesh.boundsMin, glm::vec3(-3, 2, -1));
    EXPECT_EQ(mesh.boundsMax, glm::vec3(3, 2, 1));
    for (const glm::vec3& n : mesh.normals) EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    EXPECT_EQ(mesh.uvs[2], glm::vec2(1, 1));
    // The file has no vertex colours, so they come out white; the material's factor is kept apart
    // in the part's colour.
    EXPECT_EQ(mesh.colors[0], glm::vec4(1.0f));
    // Counter-clockwise seen from above, where it faces.
    const glm::vec3 a = mesh.positions[mesh.indices[0]], b = mesh.positions[mesh.indices[1]], c = mesh.positions[mesh.indices[2]];
    // With the nodes applied, b - a is (0, 0, 2) and c - a is (6, 0, 2), so the cross product's y
    // is 2 * 6 = 12.
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    EXPECT_EQ(part.color, glm::vec4(1, 0.5f, 0.25f, 1));
    ASSERT_NE(part.texture, nullptr);
    EXPECT_EQ(part.texture->Width(), 2);
    // The picture has no alpha channel, so the loader has to supply 255.
    EXPECT_EQ(part.texture->At(0, 0), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(part.texture->At(1, 1), glm::u8vec4(255, 255, 255, 255));
}

TEST_F(GltfLoaderTest, ReadsAModelWithItsMaterialAndPicture) { ExpectTheQuad(GltfLoader::Load(WriteGltf())); }

TEST_F(GltfLoaderTest, ReadsTheSameModelFromOneBinaryFile) { ExpectTheQuad(GltfLoader::Load(WriteGlb())); }

TEST_F(GltfLoaderTest, ABadFileIsOneLineNamingTheFileAndWhere) {
    std::ofstream(dir / "broken.gltf") << "{ this is not json";
    const struct {
        fs::path file;
        std::string where;
    } cases[] = {
        {WriteGltf(9), "meshes[0].primitives[0].indices"},  // an index past the four vertices
        {dir / "broken.gltf", ""},
        {dir / "missing.glb", ""},
    };
    for (const auto& c : cases) {
        try {
            GltfLoader::Load(c.file);
            // Reached only if Load returns normally, which is itself a failure for these files.
            ADD_FAILURE() << c.file << " was taken";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.File(), c.file.string());
            EXPECT_EQ(e.Where(), c.where) << e.what();
            EXPECT_FALSE(e.Problem().empty());
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace rr
