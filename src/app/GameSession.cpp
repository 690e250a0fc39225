#include "app/GameSession.hpp"

#include "ads/AdServices.hpp"
#include "ads/AdTestScreen.hpp"
#include "loading/BuildIndex.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/sdk/ConsentStorage.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/InputBindings.hpp"
#include "platform/ui/MenuFocus.hpp"
#include "platform/vehicle_kit/VehicleSceneManager.hpp"
#include "scenes/SceneDocuments.hpp"

namespace rr {
namespace {

std::string NoDataFolder(const std::string& argv0) {
    std::string looked;
    for (const auto& place : AssetPaths::Candidates(AssetPaths::RunningBinary(argv0)))
        looked += (looked.empty() ? "" : ", ") + place.string();
    if (looked.empty()) looked = "nowhere (the program cannot tell where it is)";
    return "cannot find the game's data folder (looked in " + looked + "); give --assets DIR";
}

}  // namespace

GameSession::GameSession(SessionOptions options) : options_(std::move(options)) {}

GameSession::~GameSession() {
    world_.reset();
    Analytics::Close();
    PreferenceStore::Close();
}

bool GameSession::Prepare(std::string& error) {
    auto assets = AssetPaths::Locate(options_.argv0, options_.assetsDir);
    if (!assets) {
        error = options_.assetsDir ? "assets folder " + *options_.assetsDir + " does not exist" : NoDataFolder(options_.argv0);
        return false;
    }
    AssetPaths::SetRoot(*assets);
    prefsPath_ = options_.prefsPath.value_or(PreferenceStore::DefaultPath());
    PreferenceStore::Open(prefsPath_);
    Analytics::Open(Analytics::PathBeside(prefsPath_));
    Application::SetHeadless(options_.headless);
    // The build reads every level file: one that cannot be used stops the start here, with
    // its one line, rather than halfway into the boot.
    if (options_.makeBuild) {
        try {
            build_ = options_.makeBuild();
            InputBindings::Load();
            if (options_.adTestScreen) adTestScreen_ = SceneDocuments::Load(SceneDocuments::kAdTestScreen);
        } catch (const AssetError& e) {
            error = e.what();
            return false;
        }
    }
    return true;
}

void GameSession::Boot() {
    if (world_) return;
    // Each run starts with fresh simulated ad, consent and app-platform services.
    if (!AdServices::InstallSimulated(ConsentStorage::PathBeside(prefsPath_))) Log::Error("The ad network settings could not be used; using its defaults");
    if (!build_ && options_.makeBuild) build_ = options_.makeBuild();
    world_ = std::make_unique<World>(build_ ? std::move(*build_) : BuildTable{});
    build_.reset();
    world_->SetPhysics(std::make_unique<PhysicsWorld>());
    InputBindings::DefaultOf(InputAction::Throttle);  // the run's defaults and dead zones, before any pad speaks
    seconds_ = 0.0;
    if (onBoot_) onBoot_(*world_);
    if (options_.adTestScreen)
        AdTestScreen::Build(world_->CreateScene("AdTestScreen"),
                            adTestScreen_ ? adTestScreen_ : SceneDocuments::Load(SceneDocuments::kAdTestScreen));
    else if (world_->SceneCountInBuild() > 0)
        world_->LoadSceneAsync(BuildIndex::kFirstScene, LoadMode::Single);
    else
        Log::Info("The build has no scenes yet: the world starts empty");
}

void GameSession::Frame(const std::function<void()>& beforeTick, double realDelta) {
    if (!world_) Boot();
    Input::BeginFrame();
    if (everyFrame_) everyFrame_();
    if (beforeTick) beforeTick();
    world_->Tick(realDelta);
    // The menu focus settles on every frame (not only when asked), so that a panel that
    // opens and closes again between two key presses leaves it where a player would expect.
    if (settleMenuFocus_ && !VehicleSceneManager::PlayerDriving()) MenuFocus::Current(*world_);
    seconds_ += realDelta;
}

void GameSession::Frames(long count) {
    for (long i = 0; i < count; ++i) Frame();
}

}  // namespace rr
