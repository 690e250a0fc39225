#pragma once

#include <string>
#include <vector>

#include <functional>

#include "platform/ui/ListenerList.hpp"
#include "platform/ui/Selectable.hpp"

namespace rr {

// A push button. Its listeners run on a click (see ListenerList for what they may do).
class Button : public Selectable {
public:
    int AddListener(std::function<void()> listener) { return listeners_.Add(std::move(listener)); }
    bool RemoveListener(int id) { return listeners_.Remove(id); }
    void RemoveAllListeners() {
        listeners_.Clear();
        calls_.clear();
    }
    size_t ListenerCount() const { return listeners_.Count(); }
    // What the scene wired the button to call ("MainMenu.PlayLevel"), for tools and checks.
    void DescribeCall(std::string call) { calls_.push_back(std::move(call)); }
    const std::vector<std::string>& Calls() const { return calls_; }

    // Runs the listeners if the button takes input (IsInteractable); returns whether it did.
    bool Click();

private:
    ListenerList<> listeners_;
    std::vector<std::string> calls_;
};

}  // namespace rr
