/*
 * Turns a parsed glTF file into a flat list of drawable parts. Load lets tinygltf parse the file,
 * then a Reader walks the node tree, multiplying transforms on the way down, and converts each
 * mesh primitive it meets: accessors become float and index arrays, these become a mesh in model
 * space, and the material adds a colour and a texture. Problems end the whole load through an
 * AssetError that says where in the file they lie. Textures are cached per Reader, so parts of one
 * file share them.
 */
#include "platform/render/GltfLoader.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <tiny_gltf.h>

#include <cstring>
#include <map>
#include <optional>

#include "platform/assets/AssetError.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/Texture.hpp"

namespace rr {
namespace {

// One model being read, with the file for its errors.
class Reader {
public:
    Reader(const tinygltf::Model& gltf, std::string file) : gltf_(gltf), file_(std::move(file)) {}

    // Starts from the scene's root nodes with an identity transform; everything below them is
    // reached by recursion in Visit.
    Model Read() {
        Model model;
        model.name = file_;
        // tinygltf leaves defaultScene at -1 when the file names none, and the first scene is then
        // used.
        const int scene = gltf_.defaultScene >= 0 ? gltf_.defaultScene : 0;
        if (scene < int(gltf_.scenes.size())) {
            for (int node : gltf_.scenes[size_t(scene)].nodes) Visit(node, glm::mat4(1.0f), model, 0);
        } else {
            // With no usable scene, the nodes that are nobody's child act as roots. Starting from
            // the children too would add their meshes a second time, without the parent's
            // transform.
            for (size_t node = 0; node < gltf_.nodes.size(); ++node)
                if (!IsChild(int(node))) Visit(int(node), glm::mat4(1.0f), model, 0);
        }
        // Skipped primitives add no part, so a file holding just points or lines ends here as an
        // error.
        if (model.parts.empty()) Fail("", "has no triangles to show");
        return model;
    }

private:
    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
        throw AssetError(file_, where, problem);
    }

    bool IsChild(int index) const {
        for (const tinygltf::Node& n : gltf_.nodes)
            for (int child : n.children)
                if (child == index) return true;
        return false;
    }

    // A full 16-number matrix wins over separate fields. Both glTF and glm store matrices column
    // by column, so the numbers copy across in order. Otherwise the result is translation *
    // rotation * scale, which scales a point first, then turns it, then moves it; absent fields
    // leave the identity.
    glm::mat4 LocalMatrix(const tinygltf::Node& node) const {
        if (node.matrix.size() == 16) {
            glm::mat4 m;
            for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = float(node.matrix[size_t(i)]);
            return m;
        }
        glm::mat4 m(1.0f);
        if (node.translation.size() == 3)
            m = glm::translate(m, {float(node.translation[0]), float(node.translation[1]), float(node.translation[2])});
        // glTF stores a quaternion as x, y, z, w, while this glm constructor takes w first, hence
        // element 3 leads.
        if (node.rotation.size() == 4)
            m *= glm::mat4_cast(glm::quat(float(node.rotation[3]), float(node.rotation[0]), float(node.rotation[1]),
                                          float(node.rotation[2])));
        if (node.scale.size() == 3) m = glm::scale(m, {float(node.scale[0]), float(node.scale[1]), float(node.scale[2])});
        return m;
    }

    // Adds the node's mesh and then its children, depth first. A mesh used by two nodes yields
    // separate parts, since each use has its own transform baked into the vertices.
    void Visit(int index, const glm::mat4& parent, Model& model, int depth) {
        const std::string where = "nodes[" + std::to_string(index) + "]";
        if (index < 0 || index >= int(gltf_.nodes.size())) Fail(where, "no such node");
        // Roots have depth 0, so 65 levels pass. Without the limit, a node listed among its own
        // descendants would recurse until the stack ran out.
        if (depth > 64) Fail(where, "nodes nest too deep (a loop?)");
        const tinygltf::Node& node = gltf_.nodes[size_t(index)];
        const glm::mat4 world = parent * LocalMatrix(node);
        if (node.mesh >= 0) {
            if (node.mesh >= int(gltf_.meshes.size())) Fail(where + ".mesh", "no such mesh");
            const tinygltf::Mesh& mesh = gltf_.meshes[size_t(node.mesh)];
            for (size_t p = 0; p < mesh.primitives.size(); ++p) {
                const std::string at = "meshes[" + std::to_string(node.mesh) + "].primitives[" + std::to_string(p) + "]";
                if (auto part = ReadPrimitive(mesh.primitives[p], world, at, mesh.name)) model.parts.push_back(*part);
            }
        }
        for (int child : node.children) Visit(child, world, model, depth + 1);
    }

    const tinygltf::Accessor& AccessorAt(int index, const std::string& where) const {
        if (index < 0 || index >= int(gltf_.accessors.size())) Fail(where, "no such accessor");
        return gltf_.accessors[size_t(index)];
    }

    // The accessor's elements as floats, `want` per element (missing components 0, or 1 for a
    // colour's alpha); normalised integers become 0..1.
    std::vector<float> Floats(int index, int want, const std::string& where) const {
        const tinygltf::Accessor& a = AccessorAt(index, where);
        const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        if (components <= 0 || size <= 0) Fail(where, "unknown accessor type");
        std::vector<float> out(a.count * size_t(want), 0.0f);
        // Alpha is set to 1 beforehand, so a three-component colour, which writes just the first
        // three floats of each element, comes out opaque.
        if (want == 4)
            for (size_t i = 0; i < a.count; ++i) out[i * 4 + 3] = 1.0f;
        const unsigned char* data = Data(a, size_t(components * size), where);
        const size_t stride = Stride(a, size_t(components * size));
        // Copies the components both sides have: surplus ones in the file are skipped, and lacking
        // ones keep the value filled in above.
        for (size_t i = 0; i < a.count; ++i)
            for (int c = 0; c < std::min(components, want); ++c)
                out[i * size_t(want) + size_t(c)] = Component(data + i * stride + size_t(c * size), a);
        return out;
    }

    // Widens 1, 2 and 4 byte indices to 32 bits and checks each against the vertex count. Later
    // steps, such as FaceNormals, index the positions without a check and rely on this.
    std::vector<std::uint32_t> Indices(int index, size_t vertices, const std::string& where) const {
        const tinygltf::Accessor& a = AccessorAt(index, where);
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        if (a.type != TINYGLTF_TYPE_SCALAR || size <= 0 || a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT)
            Fail(where, "indices must be unsigned integers");
        const unsigned char* data = Data(a, size_t(size), where);
        const size_t stride = Stride(a, size_t(size));
        std::vector<std::uint32_t> out(a.count);
        for (size_t i = 0; i < a.count; ++i) {
            const unsigned char* p = data + i * stride;
            std::uint32_t v = 0;
            // Two-byte values are put together low byte first, as glTF stores them: bytes 0x34
            // 0x12 give 0x1234. The four-byte case uses memcpy because the address may not be
            // aligned for a 32-bit read.
            if (size == 1) v = *p;
            else if (size == 2) v = std::uint32_t(p[0] | (p[1] << 8));
            else std::memcpy(&v, p, 4);
            if (v >= vertices) Fail(where, "index " + std::to_string(v) + " past " + std::to_string(vertices) + " vertices");
            out[i] = v;
        }
        return out;
    }

    // Distance in bytes from one element to the next; a view stride of 0 means tightly packed. It
    // uses the view index unchecked, so call Data on the same accessor first, which validates it.
    size_t Stride(const tinygltf::Accessor& a, size_t element) const {
        const tinygltf::BufferView& view = gltf_.bufferViews[size_t(a.bufferView)];
        return view.byteStride ? view.byteStride : element;
    }

    // Finds the accessor's first byte after checking the view, the buffer and the extent. The
    // pointer refers into the model's own buffer, so it is valid as long as the model is
    // unchanged.
    const unsigned char* Data(const tinygltf::Accessor& a, size_t element, const std::string& where) const {
        if (a.sparse.isSparse) Fail(where, "sparse accessors are not supported");
        if (a.bufferView < 0 || a.bufferView >= int(gltf_.bufferViews.size())) Fail(where, "no buffer view");
        const tinygltf::BufferView& view = gltf_.bufferViews[size_t(a.bufferView)];
        if (view.buffer < 0 || view.buffer >= int(gltf_.buffers.size())) Fail(where, "no such buffer");
        const std::vector<unsigned char>& buffer = gltf_.buffers[size_t(view.buffer)].data;
        const size_t stride = view.byteStride ? view.byteStride : element;
        const size_t start = view.byteOffset + a.byteOffset;
        // The last element needs its own bytes but no full stride after it. Three 12-byte elements
        // with stride 16 end at 16 * 2 + 12 = 44 past the start, not 48, so interleaved data may
        // stop right after its last value.
        const size_t end = a.count == 0 ? start : start + stride * (a.count - 1) + element;
        // The extent must fit both the buffer and the view's declared length, so an accessor can't
        // run on into a neighbouring view's data.
        if (end > buffer.size() || end > view.byteOffset + view.byteLength) Fail(where, "reaches past its buffer");
        return buffer.data() + start;
    }

    // Reads one number at p in the accessor's component type. Normalised unsigned types map to
    // 0..1 and normalised signed types to -1..1; others keep their plain numeric value.
    static float Component(const unsigned char* p, const tinygltf::Accessor& a) {
        switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                std::memcpy(&f, p, 4);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return a.normalized ? p[0] / 255.0f : p[0];
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const float v = float(static_cast<signed char>(p[0]));
                // The signed range has one extra negative step: -128 / 127 is about -1.008, so the
                // result is held at -1. The 16-bit case does the same with -32768.
                return a.normalized ? std::max(v / 127.0f, -1.0f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                const float v = float(p[0] | (p[1] << 8));
                return a.normalized ? v / 65535.0f : v;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                const float v = float(static_cast<std::int16_t>(p[0] | (p[1] << 8)));
                return a.normalized ? std::max(v / 32767.0f, -1.0f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                return float(v);
            }
        }
        return 0.0f;
    }

    // Converts one primitive into a part whose vertices are already in model space. It gives
    // nothing when the primitive isn't a triangle list or has no whole triangle, and the caller
    // then skips it.
    std::optional<Model::Part> ReadPrimitive(const tinygltf::Primitive& prim, const glm::mat4& world,
                                             const std::string& where, const std::string& meshName) {
        // An unset mode (-1) counts as triangles, which is glTF's default. Other modes, strips and
        // fans included, give no part.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return std::nullopt;  // points and lines: not shown
        const auto attribute = [&](const char* name) {
            const auto found = prim.attributes.find(name);
            return found == prim.attributes.end() ? -1 : found->second;
        };
        const int position = attribute("POSITION");
        if (position < 0) Fail(where, "has no POSITION");
        const std::vector<float> p = Floats(position, 3, where + ".attributes.POSITION");
        const size_t n = p.size() / 3;
        const int normal = attribute("NORMAL"), uv = attribute("TEXCOORD_0"), color = attribute("COLOR_0");
        const std::vector<float> nrm = normal >= 0 ? Floats(normal, 3, where + ".attributes.NORMAL") : std::vector<float>();
        const std::vector<float> tex = uv >= 0 ? Floats(uv, 2, where + ".attributes.TEXCOORD_0") : std::vector<float>();
        const std::vector<float> col = color >= 0 ? Floats(color, 4, where + ".attributes.COLOR_0") : std::vector<float>();
        // The divisor is the floats per vertex, picked by the name's first letter: T 2, C 4,
        // otherwise 3. So 24 colour floats stand for 6 vertices and must meet 6 positions. The
        // vertex loop below indexes these lists by position number and depends on equal counts.
        for (const auto& [list, name] : {std::pair{&nrm, "NORMAL"}, {&tex, "TEXCOORD_0"}, {&col, "COLOR_0"}})
            if (!list->empty() && list->size() / (name[0] == 'T' ? 2 : name[0] == 'C' ? 4 : 3) != n)
                Fail(where + ".attributes." + name, "has a different count from POSITION");

        auto mesh = std::make_shared<Mesh>();
        mesh->name = meshName;
        // Normals need the inverse transpose to stay perpendicular under uneven scaling. With
        // scale (2, 1, 1) the normal (1, 1, 0) turns into (0.5, 1, 0) before it is normalised,
        // whereas the plain matrix would tilt it to (2, 1, 0).
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
        for (size_t i = 0; i < n; ++i) {
            const glm::vec3 pos = glm::vec3(world * glm::vec4(p[i * 3], p[i * 3 + 1], p[i * 3 + 2], 1.0f));
            glm::vec3 nv(0.0f);
            if (!nrm.empty()) nv = glm::normalize(normalMatrix * glm::vec3(nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]));
            const glm::vec2 t = tex.empty() ? glm::vec2(0.0f) : glm::vec2(tex[i * 2], tex[i * 2 + 1]);
            const glm::vec4 c = col.empty() ? glm::vec4(1.0f) : glm::vec4(col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]);
            mesh->AddVertex(pos, nv, t, c);
        }
        if (prim.indices >= 0) {
            mesh->indices = Indices(prim.indices, n, where + ".indices");
        } else {
            // Without an index list, the vertices form triangles in the order they come: 0-1-2,
            // 3-4-5 and so on.
            for (std::uint32_t i = 0; i < n; ++i) mesh->indices.push_back(i);
        }
        // Integer division drops a leftover partial triangle: 8 indices become 8 / 3 * 3 = 6.
        mesh->indices.resize(mesh->indices.size() / 3 * 3);
        // A mirroring transform turns the winding inside out.
        if (glm::determinant(glm::mat3(world)) < 0.0f)
            for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) std::swap(mesh->indices[i + 1], mesh->indices[i + 2]);
        // Must follow the winding swap, because the face directions come from the final vertex
        // order; done earlier, mirrored parts would get inward normals.
        if (nrm.empty()) FaceNormals(*mesh);
        if (mesh->indices.empty()) return std::nullopt;

        Model::Part part;
        part.mesh = std::move(mesh);
        ReadMaterial(prim.material, part);
        return part;
    }

    // Each vertex gets the sum of its triangles' facing directions (smooth where they share).
    static void FaceNormals(Mesh& mesh) {
        for (glm::vec3& n : mesh.normals) n = glm::vec3(0.0f);
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const glm::vec3& a = mesh.positions[mesh.indices[i]];
            // The cross product is left at its full length, twice the triangle's area, so large
            // faces weigh more in a shared vertex's normal than small ones.
            const glm::vec3 f = glm::cross(mesh.positions[mesh.indices[i + 1]] - a, mesh.positions[mesh.indices[i + 2]] - a);
            for (int k = 0; k < 3; ++k) mesh.normals[mesh.indices[i + size_t(k)]] += f;
        }
        // A vertex in no triangle, or one whose faces cancel out, has a zero sum. Normalising that
        // would give NaN, so it points up instead.
        for (glm::vec3& n : mesh.normals) n = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    }

    // Takes the base colour and its texture; a primitive with no material (index -1) leaves the
    // part's defaults in place.
    void ReadMaterial(int index, Model::Part& part) {
        if (index < 0) return;
        const std::string where = "materials[" + std::to_string(index) + "]";
        if (index >= int(gltf_.materials.size())) Fail(where, "no such material");
        const tinygltf::PbrMetallicRoughness& pbr = gltf_.materials[size_t(index)].pbrMetallicRoughness;
        if (pbr.baseColorFactor.size() == 4)
            part.color = {float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]), float(pbr.baseColorFactor[2]),
                          float(pbr.baseColorFactor[3])};
        const int texture = pbr.baseColorTexture.index;
        if (texture < 0) return;
        if (texture >= int(gltf_.textures.size())) Fail(where + ".pbrMetallicRoughness.baseColorTexture", "no such texture");
        part.texture = ImageTexture(gltf_.textures[size_t(texture)].source);
    }

    // Expands an image to 8-bit RGBA, once per image index: later materials naming the same image
    // get the same texture object.
    std::shared_ptr<const Texture> ImageTexture(int source) {
        const std::string where = "images[" + std::to_string(source) + "]";
        if (source < 0 || source >= int(gltf_.images.size())) Fail(where, "no such image");
        if (auto found = images_.find(source); found != images_.end()) return found->second;
        const tinygltf::Image& image = gltf_.images[size_t(source)];
        const size_t texels = size_t(image.width) * size_t(image.height);
        const int bytes = image.bits == 16 ? 2 : 1;
        // Checks the sizes and the pixel bytes actually present before the copy below indexes into
        // them.
        if (image.width <= 0 || image.height <= 0 || image.component < 1 || image.component > 4 ||
            image.image.size() < texels * size_t(image.component * bytes))
            Fail(where, "could not be read");
        // Filling with 255 makes the alpha opaque for images of one or three channels, which write
        // none.
        std::vector<std::uint8_t> rgba(texels * 4, 255);
        // Texel 3, channel 1 of a two-channel 16-bit image is read from byte (3 * 2 + 1) * 2 + 1 =
        // 15.
        for (size_t i = 0; i < texels; ++i)
            for (int c = 0; c < image.component; ++c) {
                // The high byte of a 16-bit channel (little-endian as read).
                const std::uint8_t v = image.image[(i * size_t(image.component) + size_t(c)) * size_t(bytes) + size_t(bytes - 1)];
                // One or two channels mean grey, copied to red, green and blue, with the second
                // channel as alpha. Three or four channels go straight to their own places.
                if (image.component <= 2 && c == 0) rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = v;
                else if (image.component == 2) rgba[i * 4 + 3] = v;
                else rgba[i * 4 + size_t(c)] = v;
            }
        auto made = std::make_shared<const Texture>(file_ + "#" + where, image.width, image.height, std::move(rgba));
        images_.emplace(source, made);
        return made;
    }

    // Held by reference, so the parsed model must outlive the Reader; Load keeps both in one
    // scope.
    const tinygltf::Model& gltf_;
    std::string file_;
    std::map<int, std::shared_ptr<const Texture>> images_;
};

// Parser messages can span several lines; this turns line breaks into spaces and trims trailing
// ones, so the error stays on one line.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

Model GltfLoader::Load(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code ec;
    // The error_code form keeps a failed file query from throwing a filesystem exception; it too
    // is reported as not found.
    if (!std::filesystem::is_regular_file(file, ec)) throw AssetError(name, "", "not found");
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string error, warning;
    const std::string ext = file.extension().string();
    // Just the spellings .glb and .GLB select the binary reader; any other extension is parsed as
    // glTF text.
    const bool ok = (ext == ".glb" || ext == ".GLB") ? loader.LoadBinaryFromFile(&gltf, &error, &warning, name)
                                                     : loader.LoadASCIIFromFile(&gltf, &error, &warning, name);
    if (!ok) throw AssetError(name, "", error.empty() ? "not a glTF 2.0 file" : OneLine(error));
    return Reader(gltf, name).Read();
}

}  // namespace rr
