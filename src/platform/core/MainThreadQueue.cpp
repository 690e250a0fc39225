#include "platform/core/MainThreadQueue.hpp"

#include <mutex>
#include <vector>

#include "platform/core/Log.hpp"

namespace rr {
namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gTasks;
}  // namespace

void MainThreadQueue::Post(std::function<void()> task) {
    std::lock_guard lock(gMutex);
    gTasks.push_back(std::move(task));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(gMutex);
        tasks.swap(gTasks);
    }
    for (auto& task : tasks) {
        try {
            task();
        } catch (const std::exception& e) {
            Log::Exception(std::string("Main-thread task: ") + e.what());
        }
    }
}

size_t MainThreadQueue::Pending() {
    std::lock_guard lock(gMutex);
    return gTasks.size();
}

}  // namespace rr
