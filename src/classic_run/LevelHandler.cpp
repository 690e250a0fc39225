#include "classic_run/LevelHandler.hpp"

#include "platform/core/SceneObject.hpp"

namespace rr {

void LevelHandler::OnCreated() { Instance = this; }

void LevelHandler::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void LevelHandler::CheckPointCollected(SceneObject* checkpoint) { CurrentSpawnPoint = Weak<SceneObject>(checkpoint); }

}  // namespace rr
