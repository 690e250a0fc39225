#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/JsonReader.hpp"

namespace rr {

class SceneDocument;

// How a document's objects are made, worked out from its entries: for each object the
// entries that add to it in order (a style's or an included document's, then its own; later
// ones win) and its children. A document keeps its plans once they are worked out, so that
// checking a document and building it (or instantiating one of its templates again and
// again) lays it out once. Safe from any thread; a broken entry throws AssetError each time
// it is asked for and is never kept.
class DocumentPlans {
public:
    struct Layer {
        const SceneDocument* document;
        JsonReader entry;
    };
    struct Plan {
        std::string name;
        std::vector<Layer> layers;
        std::vector<Plan> children;
    };

    // The document's root objects' plans, and one of its templates' (named by `entry`).
    const std::vector<Plan>& Roots(const SceneDocument& document);
    const Plan& Template(const SceneDocument& document, const std::string& name, const JsonReader& entry);

private:
    std::mutex mutex_;
    std::optional<std::vector<Plan>> roots_;
    std::map<std::string, Plan> templates_;  // entries stay put as others are added
};

}  // namespace rr
