/*
 * Registers the game's component types, then loads a document and checks it before sharing it
 * read-only.
 */
#include "scenes/SceneDocuments.hpp"

#include "platform/document/DocumentBuilder.hpp"
#include "scenes/GameComponentTypes.hpp"

namespace rr {

std::shared_ptr<const SceneDocument> SceneDocuments::Load(const std::string& file) {
    GameComponentTypes::Register();
    auto document = SceneDocument::Load(file);
    DocumentBuilder::Check(*document);
    return document;
}

}  // namespace rr
