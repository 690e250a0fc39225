#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/JsonReader.hpp"
#include "platform/document/DocumentPlans.hpp"

namespace rr {

// A scene or a screen as data: a JSON file under the assets root holding an object tree
// (names, tags, active flags, rect layout in reference units, components and their fields,
// the operations controls call), with
//   "uses":      other documents whose palette and styles this one may name,
//   "palette":   color names,
//   "styles":    object fragments an object takes with "style" (its own keys win),
//   "templates": objects the game instantiates later, by name,
//   "objects":   the root objects.
// An object may "include" another document, whose only root object it becomes (with its
// own keys on top), and whose templates become this one's too. The file and everything it uses or includes are read when it is loaded;
// a file that cannot be read, or a key that is not of the format, throws AssetError.
class SceneDocument {
public:
    static std::shared_ptr<const SceneDocument> Load(const std::string& relativePath);
    // A document from JSON in memory (tests); what it uses or includes is read from files.
    static std::shared_ptr<const SceneDocument> FromJson(nlohmann::json json, const std::string& name);

    const std::string& File() const { return file_; }
    JsonReader Reader() const { return JsonReader(json_, file_); }

    // The document's root objects, each with the reader of its entry.
    std::vector<JsonReader> Objects() const;
    // The entry of a template this document declares, or nullopt.
    std::optional<JsonReader> Template(const std::string& name) const;
    std::vector<std::string> TemplateNames() const;
    // The only root object (what an include brings in); throws AssetError unless there is one.
    JsonReader OnlyObject() const;

    // A style or palette entry, here or in the documents this one uses (the nearest first),
    // with the document it comes from.
    std::optional<std::pair<const SceneDocument*, JsonReader>> FindStyle(const std::string& name) const;
    std::optional<JsonReader> FindColor(const std::string& name) const;
    // The document an "include" names, loaded with this one.
    const SceneDocument& Included(const std::string& relativePath) const;
    // Every document this one includes, directly or through others, each once.
    std::vector<std::shared_ptr<const SceneDocument>> AllIncluded() const;

    // How its objects are made, worked out once and kept with the document.
    DocumentPlans& Plans() const { return plans_; }

private:
    class Loader;

    SceneDocument(nlohmann::json json, std::string file) : json_(std::move(json)), file_(std::move(file)) {}

    nlohmann::json json_;
    std::string file_;
    std::vector<std::shared_ptr<const SceneDocument>> uses_;
    std::map<std::string, std::shared_ptr<const SceneDocument>> includes_;
    mutable DocumentPlans plans_;
};

}  // namespace rr
