#include "scenes/ClassicDataComponentTypes.hpp"

#include "audio/MasterSoundManager.hpp"
#include "platform/document/ComponentTypes.hpp"

namespace rr {

// The sound manager's sources are made with it (MasterSoundManager::AddTo), so documents
// only call its operations.
void ClassicDataComponentTypes::Declare() {
    ComponentTypes::Declare<MasterSoundManager>("MasterSoundManager")
        .Operation("PlaySFX", MasterSoundManager::kPlaySFXByNumber)
        .Operation("PlayGameMusic", &MasterSoundManager::PlayGameMusic)
        .Operation("InitializeSound", &MasterSoundManager::InitializeSound)
        .Operation("PP_MusicVolume", &MasterSoundManager::SetPP_MusicVolume)
        .Operation("PP_SoundVolume", &MasterSoundManager::SetPP_SoundVolume);
}

}  // namespace rr
