#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/sound/ClipPcm.hpp"

namespace rr {

// The samples of every clip synthesised in this process, by the recipe that made them.
// Worlds come and go (the level checker builds one per level, on several threads) but a
// recipe is synthesised at most once while its samples are kept: the first caller renders
// it (or a background thread, for Prepare) and everyone else waits for that result.
//
// Each recipe has one slot for the process, found once by its key; everything after that
// is a look at the slot, without searching. A slot can let its samples go (Forget) when
// nobody has heard them for a while; the next caller renders them again, the same.
class ClipBank {
public:
    using Samples = std::shared_ptr<const ClipPcm>;
    using Render = std::function<ClipPcm()>;
    struct Slot;

    static std::shared_ptr<Slot> SlotFor(const std::string& key);
    // The samples, rendering them here if nobody has started yet.
    static Samples Get(Slot& slot, const Render& render);
    // Starts rendering on a background thread unless the samples are there or under way.
    static void Prepare(const std::shared_ptr<Slot>& slot, Render render);
    static bool Ready(const Slot& slot);
    // A background render (Prepare) has started and is not finished.
    static bool Pending(const Slot& slot);
    // Lets the samples go (those who hold them keep them until they are done); nothing for
    // samples not rendered yet or under way.
    static void Forget(Slot& slot);
    // How many renders this process has made so far.
    static size_t RenderCount();
};

}  // namespace rr
