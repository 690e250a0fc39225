/*
 * Flattens document entries into plans. Expand lists the layers that make up one object, from
 * includes through styles to its own entry, and MakePlan then gathers the children of all those
 * layers, merging by name. The results are cached under a mutex, and the references handed out
 * stay valid after the lock is released because cached plans are not replaced or erased.
 */
#include "platform/document/DocumentPlans.hpp"

#include <algorithm>

#include "platform/document/SceneDocument.hpp"

namespace rr {
namespace {

using Layer = DocumentPlans::Layer;
using Plan = DocumentPlans::Plan;

constexpr int kMaxStyleDepth = 16;

// Appends layers depth first, weakest first: an entry that includes A and has style ["b", "c"]
// yields the layers of A, of b, of c, and then itself. The depth limit also stops a style that
// names itself, which would otherwise recurse without end.
void Expand(const SceneDocument& document, const JsonReader& entry, std::vector<Layer>& out, int depth) {
    if (!entry.Json().is_object()) entry.Fail("expected an object");
    entry.AllowOnly({"name", "style", "include", "tag", "layer", "active", "rect", "position", "rotation", "scale",
                     "components", "children"});
    if (depth > kMaxStyleDepth) entry.Fail("styles and includes nest more than " + std::to_string(kMaxStyleDepth) + " deep");
    if (entry.Has("include")) {
        const SceneDocument& included = document.Included(entry.String("include"));
        Expand(included, included.OnlyObject(), out, depth + 1);
    }
    if (entry.Has("style")) {
        const JsonReader styles = entry.Field("style");
        const std::vector<std::string> names =
            styles.Json().is_array() ? entry.Strings("style") : std::vector<std::string>{styles.AsString()};
        for (const std::string& name : names) {
            auto style = document.FindStyle(name);
            if (!style) styles.Fail("no style named \"" + name + "\"");
            // Goes on in the document where the style was found, so names inside the style are
            // looked up there.
            Expand(*style->first, style->second, out, depth + 1);
        }
    }
    out.push_back({&document, entry});
}

// Adds `from` on top of `into`: its layers go to the end and so win, and its children are matched
// by name at every level below.
void Merge(Plan& into, Plan&& from) {
    for (Layer& layer : from.layers) into.layers.push_back(std::move(layer));
    for (Plan& child : from.children) {
        auto same = std::find_if(into.children.begin(), into.children.end(), [&](const Plan& p) { return p.name == child.name; });
        if (same != into.children.end())
            Merge(*same, std::move(child));
        else
            into.children.push_back(std::move(child));
    }
}

Plan MakePlan(const SceneDocument& document, const JsonReader& entry, const std::string& fallbackName = "") {
    Plan plan;
    Expand(document, entry, plan.layers, 0);
    // The last layer with a name wins, so an object's own name beats that of its style or include.
    // The fallback serves templates, which are named by their key.
    for (const Layer& layer : plan.layers)
        if (layer.entry.Has("name")) plan.name = layer.entry.String("name");
    if (plan.name.empty()) plan.name = fallbackName;
    if (plan.name.empty()) entry.Fail("an object needs a \"name\"");
    // A child named like one that an earlier entry (a style, an include) made adds to it.
    for (const Layer& layer : std::vector<Layer>(plan.layers)) {
        if (!layer.entry.Has("children")) continue;
        // Only children from earlier layers can be merged into. If a style made "Icon" and this
        // entry lists "Icon", "Row", "Row", then Icon is merged and both Rows stay separate
        // objects.
        const size_t earlier = plan.children.size();
        layer.entry.Array("children", [&](JsonReader& childEntry) {
            Plan child = MakePlan(*layer.document, childEntry);
            // Recomputed for each child, since a push_back may have moved the vector's storage.
            auto end = plan.children.begin() + static_cast<std::ptrdiff_t>(earlier);
            auto same = std::find_if(plan.children.begin(), end, [&](const Plan& p) { return p.name == child.name; });
            if (same != end)
                Merge(*same, std::move(child));
            else
                plan.children.push_back(std::move(child));
            return 0;
        });
    }
    return plan;
}

}  // namespace

const std::vector<DocumentPlans::Plan>& DocumentPlans::Roots(const SceneDocument& document) {
    std::lock_guard lock(mutex_);
    if (!roots_) {
        // Built in a local, so a throw leaves `roots_` empty and the next call starts again.
        std::vector<Plan> plans;
        for (const JsonReader& entry : document.Objects()) plans.push_back(MakePlan(document, entry));
        roots_ = std::move(plans);
    }
    return *roots_;
}

const DocumentPlans::Plan& DocumentPlans::Template(const SceneDocument& document, const std::string& name,
                                                   const JsonReader& entry) {
    std::lock_guard lock(mutex_);
    auto found = templates_.find(name);
    // MakePlan runs before the insertion, so a broken template adds nothing. Once a name is
    // cached, `entry` is no longer read.
    if (found == templates_.end()) found = templates_.emplace(name, MakePlan(document, entry, name)).first;
    return found->second;
}

}  // namespace rr
