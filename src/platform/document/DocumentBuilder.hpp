#pragma once

#include <memory>
#include <string>

#include "platform/core/Template.hpp"

namespace rr {

class Scene;
class SceneDocument;
class SceneObject;

// Makes objects from a scene document (see SceneDocument for the format). Everything is
// built before any hook runs; then the references are bound: a field the document names
// binds to that object, and a reference field it leaves out binds by the naming rule to the
// nearest object called like the field, when there is one. A problem throws AssetError
// naming the file and the JSON path.
class DocumentBuilder {
public:
    // The document's root objects into `scene` (which is not live yet), and its templates
    // (with those of the documents it includes) into the template library.
    static void BuildScene(const std::shared_ptr<const SceneDocument>& document, Scene& scene);
    // One of the document's templates, built on `root` (the object being instantiated).
    static void BuildTemplate(const SceneDocument& document, const std::string& name, SceneObject& root);
    static Template MakeTemplate(std::shared_ptr<const SceneDocument> document, const std::string& name);
    static void RegisterTemplates(const std::shared_ptr<const SceneDocument>& document);
    // Builds every object and template once, off stage, so that a broken document is found
    // when the game starts rather than when its screen first opens.
    static void Check(const SceneDocument& document);
};

}  // namespace rr
