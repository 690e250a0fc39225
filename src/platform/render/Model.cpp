/*
 * Turns a model into renderers, one component per part, sharing the parts' meshes and textures.
 */
#include "platform/render/Model.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace rr {

void Model::AddTo(SceneObject& object) const {
    for (const Part& part : parts) MeshRenderer::AddMesh(object, part.mesh, part.color, part.texture);
}

}  // namespace rr
