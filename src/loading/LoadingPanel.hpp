#pragma once

#include "platform/core/Component.hpp"

namespace rr {

// Stand-in until the classic loading panel lands: counts the level starts asked for.
class LoadingPanel : public Component {
public:
    static inline thread_local LoadingPanel* instance = nullptr;
    int levelStarts = 0;

    void ShowLoadingBeforeLevelStart() { ++levelStarts; }

protected:
    void OnCreated() override { instance = this; }
    void OnDestroyed() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace rr
