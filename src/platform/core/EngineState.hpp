#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace rr {

// Everything the engine and the game keep for a process, in one object: the registries,
// caches, devices, settings and one-time flags that their static facades
// (`Operations::Bind`, `PreferenceStore::GetInt`, `Input::KeyDown`, ...) read and write.
//
// Each facade keeps its own state type in its own source file and reaches it with
// `EngineState::Current().Get<T>()`; the slot is made on first use. A type that belongs to
// the session rather than to one run of the game (the save file, the analytics outbox, the
// SDK services, the log) says so with `static constexpr bool kKeptAcrossRuns = true;`.
//
// Each thread has a current state: the one of the world it is running, otherwise its own
// default state. A world takes the state current where it is made (or one it is handed),
// so a save file opened or services installed before it are its own. When the last world
// on a state ends, the state drops what belonged to that run, so the next world starts
// clean on the same save file, as after a restart of the app.
class EngineState : public std::enable_shared_from_this<EngineState> {
public:
    static std::shared_ptr<EngineState> Create();
    ~EngineState();
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;

    // This thread's current state (its default state when none was made current).
    static EngineState& Current();
    // Makes `state` current on this thread (nullptr: the thread's default); returns the
    // one that was.
    static EngineState* SetCurrent(EngineState* state);

    // Makes a state current on this thread until the scope ends.
    class Scope {
    public:
        explicit Scope(EngineState& state);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        EngineState* previous_;
    };

    template <class T>
    T& Get();

    // Back to a fresh process: every slot dropped, the main-thread queue emptied.
    void Reset();
    // Drops what belongs to one run of the game and keeps what the session set up.
    void EndRun();

    // Worlds that run on this state (a world's end drops its run when it was the last).
    void WorldBegan() { ++worlds_; }
    void WorldEnded();

    // Work posted from other threads, run by the world at the start of its next frame.
    void Post(std::function<void()> task);
    void DrainPosted();
    std::size_t PendingPosted() const;

private:
    EngineState() = default;

    struct Slot {
        virtual ~Slot() = default;
        bool keptAcrossRuns = false;
    };
    template <class T>
    struct Held : Slot {
        T value;
    };
    template <class T>
    static constexpr bool KeptAcrossRuns() {
        if constexpr (requires { T::kKeptAcrossRuns; })
            return T::kKeptAcrossRuns;
        else
            return false;
    }
    template <class T>
    static std::size_t SlotId() {
        static const std::size_t id = nextSlotId_++;
        return id;
    }
    // Drops the slots `which` picks, the last made first (a late one may use an earlier one).
    void Drop(const std::function<bool(const Slot&)>& which);
    void Adopt(std::size_t id, std::unique_ptr<Slot> slot);

    static inline std::atomic<std::size_t> nextSlotId_{0};
    std::vector<std::unique_ptr<Slot>> slots_;  // by slot id
    std::vector<std::size_t> made_;             // slot ids in the order they were made
    int worlds_ = 0;
    mutable std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
};

template <class T>
T& EngineState::Get() {
    const std::size_t id = SlotId<T>();
    if (id >= slots_.size() || !slots_[id]) {
        auto slot = std::make_unique<Held<T>>();
        slot->keptAcrossRuns = KeptAcrossRuns<T>();
        Adopt(id, std::move(slot));
    }
    return static_cast<Held<T>&>(*slots_[id]).value;
}

}  // namespace rr
