#pragma once

#include <memory>

#include "platform/core/World.hpp"
#include "platform/document/SceneDocument.hpp"

namespace rr {

// The classic build's first scene (scenes/classic_boot.json): the loading panel with its
// privacy gate, and the services every menu and level needs (the profile, the UI event
// system, the ad start-up), each kept across loads. The ad start-up takes the build's ad
// settings once the document is built.
class ClassicBootScene {
public:
    static SceneBuild MakeBuild(std::shared_ptr<const SceneDocument> document);
};

}  // namespace rr
