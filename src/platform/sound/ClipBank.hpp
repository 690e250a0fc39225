#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rr {

// The samples of every clip synthesised in this process, by the recipe that made them.
// Worlds come and go (the level checker builds one per level, on several threads) but a
// recipe is synthesised at most once per process: the first caller renders it (or a
// background thread, for Prepare) and everyone else waits for that result.
class ClipBank {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;
    using Render = std::function<std::vector<float>()>;

    // The samples for `key`, rendering them here if nobody has started yet.
    static Samples Get(const std::string& key, const Render& render);
    // Starts rendering `key` on a background thread unless it is rendered or under way.
    static void Prepare(const std::string& key, Render render);
    static bool Ready(const std::string& key);
    // A background render (Prepare) has started and is not finished.
    static bool Pending(const std::string& key);
    // How many recipes this process has rendered so far.
    static size_t RenderCount();
};

}  // namespace rr
