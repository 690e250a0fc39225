#include "platform/sound/ClipBank.hpp"

#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace rr {
namespace {

struct Entry {
    std::promise<ClipBank::Samples> promise;
    std::shared_future<ClipBank::Samples> future = promise.get_future().share();
    std::atomic<bool> done{false};
    std::atomic<bool> background{false};
};

struct Bank {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Entry>> entries;
    std::atomic<size_t> renders{0};
    // Declared last, so destroyed first: a render still running at exit finishes before
    // the entries it writes to go away.
    std::vector<std::jthread> workers;
};

Bank& bank() {
    static Bank instance;
    return instance;
}

void Fill(Entry& entry, const ClipBank::Render& render) {
    std::vector<float> samples;
    try {
        samples = render();
    } catch (...) {
        samples.clear();  // recipes are checked when read; a failure here can only be memory
    }
    bank().renders.fetch_add(1);
    entry.promise.set_value(std::make_shared<const std::vector<float>>(std::move(samples)));
    entry.done.store(true);
}

// The entry for `key`, and whether the caller made it (and so must render it).
std::pair<std::shared_ptr<Entry>, bool> Claim(const std::string& key) {
    Bank& b = bank();
    std::lock_guard lock(b.mutex);
    auto& slot = b.entries[key];
    if (slot) return {slot, false};
    slot = std::make_shared<Entry>();
    return {slot, true};
}

std::shared_ptr<Entry> Find(const std::string& key) {
    Bank& b = bank();
    std::lock_guard lock(b.mutex);
    auto it = b.entries.find(key);
    return it == b.entries.end() ? nullptr : it->second;
}

}  // namespace

ClipBank::Samples ClipBank::Get(const std::string& key, const Render& render) {
    auto [entry, mine] = Claim(key);
    if (mine) Fill(*entry, render);
    return entry->future.get();
}

void ClipBank::Prepare(const std::string& key, Render render) {
    auto [entry, mine] = Claim(key);
    if (!mine) return;
    entry->background.store(true);
    Bank& b = bank();
    std::lock_guard lock(b.mutex);
    b.workers.emplace_back([entry = entry, render = std::move(render)] { Fill(*entry, render); });
}

bool ClipBank::Ready(const std::string& key) {
    const auto entry = Find(key);
    return entry && entry->done.load();
}

bool ClipBank::Pending(const std::string& key) {
    const auto entry = Find(key);
    return entry && entry->background.load() && !entry->done.load();
}

size_t ClipBank::RenderCount() { return bank().renders.load(); }

}  // namespace rr
