/*
 * Loads a scene document together with the files it names, and answers lookups in the result. A
 * Loader lives for one Load or FromJson call: it checks the top-level keys, follows "uses", then
 * the includes found in styles, templates and objects, and links the documents by shared pointers
 * that keep them alive with their parent. Style and color lookups search the document and then its
 * uses, while included documents are kept in a separate map. Loading refuses cycles, so these
 * recursive searches end.
 */
#include "platform/document/SceneDocument.hpp"

#include <set>

#include "platform/assets/AssetError.hpp"
#include "platform/assets/Assets.hpp"

namespace rr {

// Reads a document with everything it uses and includes, each file once, refusing a file
// that (through others) includes itself.
class SceneDocument::Loader {
public:
    std::shared_ptr<const SceneDocument> Load(const std::string& file) {
        // If two files both use a third, the second request gets the same pointer. A file still
        // being read is not in done_, so asking for it again goes on to Make, which refuses it.
        if (auto it = done_.find(file); it != done_.end()) return it->second;
        return Make(Assets::ReadJsonFile(file), file);
    }

    std::shared_ptr<const SceneDocument> Make(nlohmann::json json, const std::string& file) {
        if (!json.is_object()) throw AssetError(file, "", "expected an object at the top level");
        // open_ holds the chain of files now being read. If a.json includes b.json and b.json uses
        // a.json, the second insert of a.json fails; without this test the loading would recurse
        // without end.
        if (!open_.insert(file).second) throw AssetError(file, "", "includes or uses itself");
        // The constructor is private, so this nested class can call it but std::make_shared could
        // not.
        auto document = std::shared_ptr<SceneDocument>(new SceneDocument(std::move(json), file));
        const JsonReader top = document->Reader();
        top.AllowOnly({"uses", "palette", "styles", "templates", "objects"});
        if (top.Has("uses"))
            for (const std::string& used : top.Strings("uses")) document->uses_.push_back(Load(used));
        if (top.Has("palette")) top.Map("palette", [](JsonReader& r) { return r.Path(); });
        // FindIncludes returns void, so the comma expression gives the callback a value to return.
        if (top.Has("styles")) top.Map("styles", [&](JsonReader& r) { return FindIncludes(*document, r), 0; });
        if (top.Has("templates")) top.Map("templates", [&](JsonReader& r) { return FindIncludes(*document, r), 0; });
        if (top.Has("objects")) top.Array("objects", [&](JsonReader& r) { return FindIncludes(*document, r), 0; });
        // Done last, so done_ never offers a half-filled document.
        open_.erase(file);
        done_[file] = document;
        return document;
    }

private:
    void FindIncludes(SceneDocument& document, const JsonReader& object) {
        if (!object.Json().is_object()) object.Fail("expected an object");
        if (object.Has("include")) {
            const std::string file = object.String("include");
            document.includes_[file] = Load(file);
        }
        // Children are searched even when the object itself has an include, since it may have
        // both.
        if (object.Has("children"))
            object.Array("children", [&](JsonReader& child) { return FindIncludes(document, child), 0; });
    }

    std::map<std::string, std::shared_ptr<const SceneDocument>> done_;
    std::set<std::string> open_;
};

std::shared_ptr<const SceneDocument> SceneDocument::Load(const std::string& relativePath) {
    return Loader().Load(relativePath);
}

std::shared_ptr<const SceneDocument> SceneDocument::FromJson(nlohmann::json json, const std::string& name) {
    return Loader().Make(std::move(json), name);
}

std::vector<JsonReader> SceneDocument::Objects() const {
    const JsonReader top = Reader();
    if (!top.Has("objects")) return {};
    return top.Array("objects", [](JsonReader& r) { return r; });
}

std::optional<JsonReader> SceneDocument::Template(const std::string& name) const {
    // Looks only at this document's own templates, not at those of used or included documents.
    const JsonReader top = Reader();
    if (!top.Has("templates")) return std::nullopt;
    const JsonReader templates = top.Object("templates");
    if (!templates.Has(name)) return std::nullopt;
    return templates.Field(name);
}

std::vector<std::string> SceneDocument::TemplateNames() const {
    std::vector<std::string> names;
    // Indexing a const json with a missing key is undefined, hence the test first. Names come out
    // sorted, not in file order.
    if (json_.contains("templates"))
        for (const auto& [name, value] : json_["templates"].items()) names.push_back(name);
    return names;
}

JsonReader SceneDocument::OnlyObject() const {
    std::vector<JsonReader> objects = Objects();
    if (objects.size() != 1)
        throw AssetError(file_, "objects", "an included document holds exactly one root object, not " +
                                               std::to_string(objects.size()));
    return objects.front();
}

std::optional<std::pair<const SceneDocument*, JsonReader>> SceneDocument::FindStyle(const std::string& name) const {
    const JsonReader top = Reader();
    if (top.Has("styles")) {
        const JsonReader styles = top.Object("styles");
        if (styles.Has(name)) return std::make_pair(this, styles.Field(name));
    }
    // Depth first: with uses [B, C] and B using D, the search order is this document, B, D, C. The
    // returned pointer tells the caller whose palette the style's color names belong to.
    for (const auto& used : uses_)
        if (auto found = used->FindStyle(name)) return found;
    return std::nullopt;
}

std::optional<JsonReader> SceneDocument::FindColor(const std::string& name) const {
    const JsonReader top = Reader();
    if (top.Has("palette")) {
        const JsonReader palette = top.Object("palette");
        if (palette.Has(name)) return palette.Field(name);
    }
    for (const auto& used : uses_)
        if (auto found = used->FindColor(name)) return found;
    return std::nullopt;
}

const SceneDocument& SceneDocument::Included(const std::string& relativePath) const {
    // Knows only includes written in this document itself; another path makes at() throw
    // std::out_of_range.
    return *includes_.at(relativePath);
}

std::vector<std::shared_ptr<const SceneDocument>> SceneDocument::AllIncluded() const {
    std::vector<std::shared_ptr<const SceneDocument>> all;
    std::set<const SceneDocument*> seen;
    std::vector<const SceneDocument*> open{this};
    // Pointers suffice to spot repeats, as one load shares a single document per file path. If
    // this includes a and b, a includes c and b includes d, the result is a, b, d, c.
    while (!open.empty()) {
        const SceneDocument* next = open.back();
        open.pop_back();
        for (const auto& [file, included] : next->includes_)
            if (seen.insert(included.get()).second) {
                all.push_back(included);
                open.push_back(included.get());
            }
    }
    return all;
}

}  // namespace rr
