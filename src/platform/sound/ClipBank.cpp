/*
 * Shares rendered samples between clips by key, rendering each slot on the caller's thread or on a
 * worker. A slot goes from Empty to Rendering to Done, and Forget takes it back to Empty. Get and
 * Prepare both go through Claim, so one thread at a time renders a slot while other callers of Get
 * wait for it.
 */
#include "platform/sound/ClipBank.hpp"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace rr {

// State changes are made under the mutex, which the waiting in Get relies on; state is atomic as
// well so that Ready and Pending can read it without locking.
struct ClipBank::Slot {
    enum class State { Empty, Rendering, Done };
    std::mutex mutex;
    std::condition_variable done;
    std::atomic<State> state{State::Empty};
    std::atomic<bool> background{false};
    Samples samples;
};

namespace {

using Slot = ClipBank::Slot;

struct Worker {
    // Set as the thread's last step, so Prepare can tell which workers it can drop without a long
    // join.
    std::shared_ptr<std::atomic<bool>> finished;
    std::jthread thread;
};

struct Bank {
    // Guards slots and workers; each slot's own state has its own mutex.
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Slot>> slots;
    std::atomic<size_t> renders{0};
    // Declared last, so destroyed first: a render still running at exit finishes before
    // the slots it writes to go away.
    std::vector<Worker> workers;
};

Bank& bank() {
    static Bank instance;
    return instance;
}

// Claims the render: true when the slot was empty and the caller must now render it.
bool Claim(Slot& slot, bool background) {
    std::lock_guard lock(slot.mutex);
    if (slot.state.load() != Slot::State::Empty) return false;
    // Set before the state, so a reader that sees this claim as Rendering also sees whether it
    // runs in the background.
    slot.background.store(background);
    slot.state.store(Slot::State::Rendering);
    return true;
}

// Renders without holding the slot's mutex, so Forget and Claim are not blocked meanwhile. A
// failed render still ends as Done, with an empty clip; otherwise callers waiting in Get would
// never wake.
void Fill(Slot& slot, const ClipBank::Render& render) {
    ClipPcm samples;
    try {
        samples = render();
    } catch (...) {
        samples = ClipPcm();  // recipes are checked when read; a failure here can only be memory
    }
    bank().renders.fetch_add(1);
    {
        std::lock_guard lock(slot.mutex);
        slot.samples = std::make_shared<const ClipPcm>(std::move(samples));
        slot.background.store(false);
        slot.state.store(Slot::State::Done);
    }
    slot.done.notify_all();
}

}  // namespace

std::shared_ptr<Slot> ClipBank::SlotFor(const std::string& key) {
    Bank& b = bank();
    std::lock_guard lock(b.mutex);
    auto& slot = b.slots[key];
    if (!slot) slot = std::make_shared<Slot>();
    return slot;
}

ClipBank::Samples ClipBank::Get(Slot& slot, const Render& render) {
    if (Claim(slot, false)) Fill(slot, render);
    std::unique_lock lock(slot.mutex);
    // Forgotten again between the render and this look: render once more.
    while (slot.state.load() != Slot::State::Done) {
        if (slot.state.load() == Slot::State::Empty) {
            lock.unlock();
            if (Claim(slot, false)) Fill(slot, render);
            lock.lock();
            // Checks the state again, since another thread may have won the claim and still be
            // rendering.
            continue;
        }
        slot.done.wait(lock);
    }
    return slot.samples;
}

void ClipBank::Prepare(const std::shared_ptr<Slot>& slot, Render render) {
    // Claiming before the thread exists means a second Prepare, or a Get, finds the slot taken and
    // starts no second render.
    if (!Claim(*slot, true)) return;
    Bank& b = bank();
    std::lock_guard lock(b.mutex);
    std::erase_if(b.workers, [](const Worker& w) { return w.finished->load(); });
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // The thread holds a share of the slot and its own render function, so neither depends on the
    // clip that asked.
    b.workers.push_back(Worker{finished, std::jthread([slot, render = std::move(render), finished] {
                                   Fill(*slot, render);
                                   finished->store(true);
                               })});
}

bool ClipBank::Ready(const Slot& slot) { return slot.state.load() == Slot::State::Done; }

bool ClipBank::Pending(const Slot& slot) {
    return slot.state.load() == Slot::State::Rendering && slot.background.load();
}

void ClipBank::Forget(Slot& slot) {
    std::lock_guard lock(slot.mutex);
    // A render under way is left to finish. Samples already handed out live on with their holders;
    // only the slot's share is dropped.
    if (slot.state.load() != Slot::State::Done) return;
    slot.samples.reset();
    slot.state.store(Slot::State::Empty);
}

size_t ClipBank::RenderCount() { return bank().renders.load(); }

}  // namespace rr
