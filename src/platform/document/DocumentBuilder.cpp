/*
 * Turns a document's plans into live objects in two phases. The first walks each plan, applying
 * its layers to an object and then creating its children, while references and actions are only
 * queued in a DocumentScope. The second, the scope's Finish, binds them once the whole tree
 * exists. Scenes, templates and the start-up check share this path, each build having its own
 * scope and its own record of the components made and the fields set.
 */
#include "platform/document/DocumentBuilder.hpp"

#include <algorithm>
#include <list>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/TemplateLibrary.hpp"
#include "platform/document/ComponentTypes.hpp"
#include "platform/document/DocumentPlans.hpp"
#include "platform/document/DocumentScope.hpp"
#include "platform/document/SceneDocument.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace rr {
namespace {

using Layer = DocumentPlans::Layer;
using Plan = DocumentPlans::Plan;

// Applies one layer's "rect" on top of what earlier layers left: a key that is missing falls back
// to the transform's current value, so a style can give the size and the object's own entry only
// the position.
void ApplyRect(SceneObject& object, const JsonReader& rect) {
    auto* transform = object.GetComponent<RectTransform>();
    if (!transform) {
        transform = &object.AddComponent<RectTransform>();
        // Happens only when the transform is new. Apply reads "layer" after "rect", so a layer
        // number in the document still wins.
        object.SetLayer(kUiLayer);
    }
    if (rect.Json().is_string()) {
        if (rect.AsString() != "stretch") rect.Fail("expected \"stretch\" or an object of anchors, pos and size");
        transform->StretchToParent();
        return;
    }
    rect.AllowOnly({"anchor", "anchorMin", "anchorMax", "pivot", "pos", "size", "offsetMin", "offsetMax"});
    // "anchor" sets both corners before the separate keys are read, so those can refine it: anchor
    // [0.5, 0.5] with anchorMax [1, 0.5] gives min (0.5, 0.5) and max (1, 0.5).
    if (rect.Has("anchor")) transform->anchorMin = transform->anchorMax = rect.Vec2("anchor");
    transform->anchorMin = rect.Vec2("anchorMin", transform->anchorMin);
    transform->anchorMax = rect.Vec2("anchorMax", transform->anchorMax);
    transform->pivot = rect.Vec2("pivot", transform->pivot);
    transform->anchoredPosition = rect.Vec2("pos", transform->anchoredPosition);
    transform->sizeDelta = rect.Vec2("size", transform->sizeDelta);
    // Offsets come after anchors, pos and size, so they have the last word when a document gives
    // both.
    if (rect.Has("offsetMin")) transform->SetOffsetMin(rect.Vec2("offsetMin"));
    if (rect.Has("offsetMax")) transform->SetOffsetMax(rect.Vec2("offsetMax"));
}

// One build: the components made so far on each object, and which fields documents set.
class Build {
public:
    explicit Build(DocumentScope& scope) : scope_(scope) {}

    // Layers go on in plan order, so a later one overwrites what an earlier one set. The object's
    // own layers are finished before its first child is created.
    void Make(const Plan& plan, SceneObject& object) {
        for (const Layer& layer : plan.layers) Apply(object, layer);
        for (const Plan& child : plan.children) Make(child, object.CreateChild(child.name));
    }

private:
    struct Made {
        const ComponentType* type;
        Component* component;
        // Names of the fields that documents gave in any layer; the naming rule leaves these
        // alone.
        std::set<std::string> set;
    };

    void Apply(SceneObject& object, const Layer& layer) {
        // Must come before the setters run: a palette name in this layer belongs to the document
        // the layer was written in, which may be an included one.
        scope_.Enter(*layer.document);
        const JsonReader& e = layer.entry;
        if (e.Has("rect")) ApplyRect(object, e.Field("rect"));
        if (e.Has("tag")) object.SetTag(e.String("tag"));
        if (e.Has("layer")) object.SetLayer(e.Int("layer", 0, 0, 31));
        if (e.Has("position")) object.SetLocalPosition(e.Vec3("position"));
        // The document gives Euler angles in degrees and glm wants radians: [0, 90, 0] is a
        // quarter turn about y.
        if (e.Has("rotation")) object.SetLocalRotation(glm::quat(glm::radians(e.Vec3("rotation"))));
        if (e.Has("scale")) object.SetLocalScale(e.Vec3("scale"));
        if (e.Has("components")) e.Array("components", [&](JsonReader& c) { return ApplyComponent(object, c), 0; });
        if (e.Has("active")) object.SetActive(e.Bool("active"));
    }

    void ApplyComponent(SceneObject& object, const JsonReader& entry) {
        if (!entry.Json().is_object()) entry.Fail("expected a component object with a \"type\"");
        const std::string typeName = entry.String("type");
        const ComponentType* type = ComponentTypes::Find(typeName);
        if (!type) entry.Field("type").Fail("no component type named \"" + typeName + "\"");
        // Finds the component an earlier layer made, or adds it. If a style gives an Image its
        // color and the object's own entry gives an Image its sprite, the result is one Image with
        // both.
        Made& made = Find(object, *type, entry);
        for (const auto& [key, value] : entry.Json().items()) {
            // Keys that start with an underscore are skipped rather than rejected, so an entry can
            // carry notes.
            if (key == "type" || key.starts_with('_')) continue;
            const ComponentType::Field* field = type->FindField(key);
            if (!field) entry.Fail(key, "not a field of " + typeName);
            field->set(*made.component, entry.Field(key), scope_);
            made.set.insert(key);
        }
    }

    Made& Find(SceneObject& object, const ComponentType& type, const JsonReader& entry) {
        auto& list = made_[&object];
        for (Made& m : list)
            if (m.type == &type) return m;
        Component* added = nullptr;
        // A class without a default constructor throws from its adder; this turns that into a
        // document error at the "type" key.
        try {
            added = &type.AddTo(object);
        } catch (const std::invalid_argument& e) {
            entry.Field("type").Fail(e.what());
        }
        list.push_back({&type, added, {}});
        Made* made = &list.back();
        // The naming rule, for every reference the documents left out. `made_` keeps its
        // entries in place (a map of lists), so the pointer stays good until the build ends.
        scope_.DeferNaming([this, &object, &type, component = made->component] {
            // Runs from DocumentScope::Finish, after all layers of all objects, so `set` also
            // holds fields that a later layer named.
            const Made& m = *Lookup(object, type);
            for (const std::string& name : type.FieldNames()) {
                const ComponentType::Field* field = type.FindField(name);
                if (!field->bindByName || m.set.count(name)) continue;
                // Only the nearest object of that name is tried. If it does not fit, the binder's
                // false is ignored and the field stays as it was.
                if (SceneObject* target = scope_.Resolve(object, name)) field->bindByName(*component, *target);
            }
        });
        return *made;
    }

    const Made* Lookup(SceneObject& object, const ComponentType& type) const {
        // The entry exists by now, since Find adds it before it defers the naming step that calls
        // this.
        for (const Made& m : made_.at(&object))
            if (m.type == &type) return &m;
        return nullptr;
    }

    DocumentScope& scope_;
    std::map<SceneObject*, std::list<Made>> made_;
};

void BuildRoots(const SceneDocument& document, Scene& scene) {
    const std::vector<Plan>& plans = document.Plans().Roots(document);
    std::vector<SceneObject*> roots;
    // All roots are created empty first, because the scope takes the full list at construction and
    // falls back on it for names that lie under another root.
    for (const Plan& plan : plans) roots.push_back(&scene.CreateObject(plan.name));
    DocumentScope scope(roots);
    Build build(scope);
    for (size_t i = 0; i < plans.size(); ++i) build.Make(plans[i], *roots[i]);
    // The queued naming steps point into `build`, so this has to run while it is still alive.
    scope.Finish();
}

}  // namespace

void DocumentBuilder::BuildScene(const std::shared_ptr<const SceneDocument>& document, Scene& scene) {
    // Templates registered here stay in the library even if building the roots then throws.
    RegisterTemplates(document);
    BuildRoots(*document, scene);
}

void DocumentBuilder::BuildTemplate(const SceneDocument& document, const std::string& name, SceneObject& root) {
    auto entry = document.Template(name);
    if (!entry) throw AssetError(document.File(), "templates", "no template named \"" + name + "\"");
    const Plan& plan = document.Plans().Template(document, name, *entry);
    DocumentScope scope({&root});
    Build build(scope);
    // The plan's name is not applied to `root`, which keeps the one it came with; only the
    // children are named from the plan.
    build.Make(plan, root);
    scope.Finish();
}

Template DocumentBuilder::MakeTemplate(std::shared_ptr<const SceneDocument> document, const std::string& name) {
    // The lambda shares ownership of the document, so the plans and JSON it builds from last as
    // long as the template does.
    return {name, [document, name](SceneObject& root) { BuildTemplate(*document, name, root); }};
}

void DocumentBuilder::RegisterTemplates(const std::shared_ptr<const SceneDocument>& document) {
    // A piece brings its templates along (a list's button beside the list); the including
    // document's own come last, so they win a clash of names.
    for (const auto& included : document->AllIncluded())
        for (const std::string& name : included->TemplateNames())
            TemplateLibrary::Register(name, MakeTemplate(included, name));
    for (const std::string& name : document->TemplateNames()) TemplateLibrary::Register(name, MakeTemplate(document, name));
}

void DocumentBuilder::Check(const SceneDocument& document) {
    // A local scene, so what is built here goes away on return or on a throw. The plans worked out
    // on the way stay with the documents and serve later builds.
    Scene stage(Scene::kLooseIndex, document.File());
    BuildRoots(document, stage);
    auto checkTemplates = [&stage](const SceneDocument& from) {
        for (const std::string& name : from.TemplateNames()) {
            SceneObject& root = stage.CreateObject(name);
            // Each template is the only root of its own scope, so its references are not looked
            // for among the document's root objects.
            BuildTemplate(from, name, root);
        }
    };
    for (const auto& included : document.AllIncluded()) checkTemplates(*included);
    checkTemplates(document);
}

}  // namespace rr
