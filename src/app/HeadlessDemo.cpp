#include "app/HeadlessDemo.hpp"

#include <cmath>
#include <ostream>

#include "platform/core/Application.hpp"
#include "platform/core/Log.hpp"

namespace rr {

int HeadlessDemo::Run(GameSession& session, double seconds, std::ostream& out) {
    out << "Ramp Rush: no window here, running the headless demo for " << seconds << " s" << std::endl;
    session.Boot();
    const long frames = std::lround(seconds / GameSession::kFrameSeconds);
    for (long i = 0; i < frames && !Application::QuitRequested(); ++i) session.Frame();
    World& world = *session.GetWorld();
    out << "Ran " << frames << " frames (" << session.Seconds() << " s); scenes loaded:";
    for (Scene* scene : world.LoadedScenes()) out << " " << scene->BuildIndex() << " (" << scene->Name() << ")";
    if (world.LoadedScenes().empty()) out << " none (the build has " << world.SceneCountInBuild() << " scenes)";
    out << std::endl;
    return 0;
}

}  // namespace rr
