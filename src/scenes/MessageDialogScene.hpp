#pragma once

#include <memory>

#include "platform/core/World.hpp"
#include "platform/document/SceneDocument.hpp"

namespace rr {

// Build index 4: the message dialog, loaded over the current screen (scenes/message_dialog.json).
class MessageDialogScene {
public:
    static SceneBuild MakeBuild(std::shared_ptr<const SceneDocument> document);
};

}  // namespace rr
