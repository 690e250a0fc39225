#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Log.hpp"

namespace rr {

// The listeners of one widget event. Listeners may add and remove listeners, or destroy or
// deactivate the widget, while they run: a call runs the listeners there were when it
// began, skips those removed meanwhile, and leaves those added for the next call. A
// listener that throws is logged and the others still run.
template <class... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    // Returns the listener's id (never 0); an empty callable is refused and gets 0.
    int Add(Listener listener) {
        if (!listener) {
            Log::Error("An empty UI listener was not added");
            return 0;
        }
        entries_.push_back(std::make_shared<Entry>(Entry{nextId_, std::move(listener)}));
        return nextId_++;
    }

    bool Remove(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->id == id) {
                (*it)->removed = true;
                entries_.erase(it);
                return true;
            }
        return false;
    }

    void Clear() {
        for (auto& entry : entries_) entry->removed = true;
        entries_.clear();
    }

    size_t Count() const { return entries_.size(); }

    // `event` names the event in error lines ("click").
    void Invoke(const Component& owner, const char* event, Args... args) {
        const auto snapshot = entries_;  // keeps each callable alive while it runs
        const Weak<const Component> alive(&owner);
        for (const auto& entry : snapshot) {
            if (!alive) return;  // the widget itself is gone, and this list with it
            if (entry->removed) continue;
            try {
                entry->fn(args...);
            } catch (const std::exception& e) {
                Log::Exception(std::string(event) + " listener on " + Where(alive) + ": " + e.what());
            } catch (...) {
                Log::Exception(std::string(event) + " listener on " + Where(alive) + ": unknown exception");
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
        bool removed = false;
    };

    static std::string Where(const Weak<const Component>& owner) {
        return owner ? owner->Obj().Path() : std::string("a destroyed object");
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    int nextId_ = 1;
};

}  // namespace rr
