/*
 * Keeps one slot per state type, plus a queue of posted tasks, and picks which state a thread
 * works on. Current returns the state set by a Scope, or else a default made on first need. Slots
 * are destroyed through Drop, with the state made current around it, so their destructors find
 * their own data. The queue has its own mutex; the slots have none.
 */
#include "platform/core/EngineState.hpp"

#include <exception>
#include <string>

#include "platform/core/Log.hpp"

namespace rr {
namespace {
thread_local EngineState* tCurrent = nullptr;
thread_local std::shared_ptr<EngineState> tDefault;
}  // namespace

std::shared_ptr<EngineState> EngineState::Create() { return std::shared_ptr<EngineState>(new EngineState()); }

EngineState::~EngineState() {
    Scope scope(*this);  // slots closing down (the save file, the log) reach their own state
    Drop([](const Slot&) { return true; });
    // Catches slots that destructors made afresh during the drop.
    slots_.clear();
}

EngineState& EngineState::Current() {
    if (tCurrent) return *tCurrent;
    if (!tDefault) tDefault = Create();
    return *tDefault;
}

EngineState* EngineState::SetCurrent(EngineState* state) {
    EngineState* previous = tCurrent;
    tCurrent = state;
    return previous;
}

EngineState::Scope::Scope(EngineState& state) : previous_(SetCurrent(&state)) {}

EngineState::Scope::~Scope() { SetCurrent(previous_); }

void EngineState::Adopt(std::size_t id, std::unique_ptr<Slot> slot) {
    // Ids are shared by all states, so a state's table may have empty places for types it has
    // never used.
    if (id >= slots_.size()) slots_.resize(id + 1);
    slots_[id] = std::move(slot);
    made_.push_back(id);
}

// With slots made in the order 3, 0, 5 and only 0 kept, 5 is destroyed first, then 3, and made_
// becomes {0}.
void EngineState::Drop(const std::function<bool(const Slot&)>& which) {
    // Taken out first: a slot's destructor may reach another slot (or make a fresh one).
    std::vector<std::unique_ptr<Slot>> dropped;
    std::vector<std::size_t> kept;
    for (std::size_t id : made_) {
        if (slots_[id] && which(*slots_[id]))
            dropped.push_back(std::move(slots_[id]));
        else
            kept.push_back(id);
    }
    // Set before any destructor runs: a slot made by one appends its id to made_, and a later
    // assignment would lose it.
    made_ = std::move(kept);
    while (!dropped.empty()) dropped.pop_back();
}

void EngineState::Reset() {
    Scope scope(*this);
    Drop([](const Slot&) { return true; });
    // Emptied after the drop, so tasks posted by closing slots go too. The mutex is not held while
    // they close, because Post locks it.
    std::lock_guard lock(postedMutex_);
    posted_.clear();
}

void EngineState::EndRun() {
    Scope scope(*this);
    Drop([](const Slot& slot) { return !slot.keptAcrossRuns; });
}

void EngineState::WorldEnded() {
    if (--worlds_ == 0) EndRun();
}

void EngineState::Post(std::function<void()> task) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(task));
}

void EngineState::DrainPosted() {
    std::vector<std::function<void()>> tasks;
    {
        // Held only for the swap, so a task may call Post without deadlocking, and what it posts
        // waits for the next drain.
        std::lock_guard lock(postedMutex_);
        tasks.swap(posted_);
    }
    for (auto& task : tasks) {
        try {
            task();
        } catch (const std::exception& e) {
            Log::Exception(std::string("Main-thread task: ") + e.what());
        }
    }
}

std::size_t EngineState::PendingPosted() const {
    std::lock_guard lock(postedMutex_);
    return posted_.size();
}

}  // namespace rr
