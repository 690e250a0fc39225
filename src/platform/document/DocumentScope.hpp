#pragma once

#include <functional>
#include <glm/vec4.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/JsonReader.hpp"
#include "platform/core/Operations.hpp"

namespace rr {

class Component;
class SceneDocument;
class SceneObject;

// What a control does when it fires: one or more calls, each an operation on the live
// instance ("GaragePanel.NextCar") or a method of a component on a named object. A value
// control (toggle, slider) passes its new value to a call written without arguments.
using DocumentAction = std::function<void(const std::optional<OpArg>& value)>;

// The state of one build from a document: which document a value comes from (for its
// palette), the references and actions waiting for the whole tree to exist, and the checks
// that need other data (sprites). Every problem is an AssetError naming the file and path.
class DocumentScope {
public:
    explicit DocumentScope(std::vector<SceneObject*> roots);

    // The document whose values are being read (its palette names colors).
    void Enter(const SceneDocument& document) { document_ = &document; }
    const SceneDocument& Document() const { return *document_; }

    // "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a] (0..1), or a palette name.
    glm::vec4 Color(const JsonReader& value) const;
    // Fails unless the sprite book lists `name` (an empty name draws a plain rect).
    void CheckSprite(const JsonReader& value) const;
    // Fails unless `operation` ("Class.Operation") is declared and takes `args`.
    // `hasArgs` false: the document gave none (a value control may then pass its value).
    static void CheckOperation(const JsonReader& where, const std::string& operation, const std::vector<OpArg>& args,
                               bool hasArgs, bool valuePassed);

    // The object `value` names, looked for from `from` outwards (see Resolve), bound once the
    // tree is built; `bind` returns a problem ("has no Text") or an empty string.
    void DeferReference(Component& owner, const JsonReader& value, std::function<std::string(SceneObject&)> bind);
    // A list of names, bound together.
    void DeferReferences(Component& owner, const JsonReader& value,
                         std::function<std::string(const std::vector<SceneObject*>&)> bind);
    // `attach` gets the action and what each of its calls calls, as "MainMenu.PlayLevel" or
    // "InformationDetails.Close on DialogCanvas".
    void DeferAction(Component& owner, const JsonReader& value,
                     std::function<void(DocumentAction, std::vector<std::string>)> attach);
    // Runs once the tree is built, before the references (the naming rule's bindings).
    void DeferNaming(std::function<void()> bind) { naming_.push_back(std::move(bind)); }

    // The first object named `name` in the nearest subtree around `from`: its own subtree,
    // then its parent's, and so on up to the built roots. A name with '/' is a path whose
    // first part is found that way.
    SceneObject* Resolve(SceneObject& from, const std::string& name) const;

    // Binds everything deferred; throws AssetError for the first name that is not there.
    void Finish();

private:
    DocumentAction MakeAction(SceneObject& from, const JsonReader& value, std::vector<std::string>& describes) const;
    DocumentAction MakeCall(SceneObject& from, const JsonReader& call, std::string& describes) const;
    SceneObject& Require(SceneObject& from, const JsonReader& name) const;
    static SceneObject* SearchTree(SceneObject& top, const std::string& name);

    std::vector<SceneObject*> roots_;
    const SceneDocument* document_ = nullptr;
    std::vector<std::function<void()>> naming_;
    std::vector<std::function<void()>> pending_;
    mutable std::optional<std::set<std::string>> sprites_;
};

}  // namespace rr
