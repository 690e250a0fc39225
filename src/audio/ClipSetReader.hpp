#pragma once

#include <memory>
#include <string>

#include "platform/assets/JsonReader.hpp"
#include "platform/sound/AudioClip.hpp"

namespace rr {

// How the game's clip sets (the current one and the classic one) read their recipes: a
// recipe the synthesiser refuses is reported at its place in the file, as the reader's
// other errors are.
class ClipSetReader {
public:
    // The recipe at `at`, named `name` when it names itself nothing; {"song": "music/x.json"}
    // is the song in that data file (SongRecipe).
    static std::shared_ptr<const AudioClip> Track(JsonReader& at, const std::string& name);
    // The recipe under `clips`' key `name` (missing: `what` is the problem), named after the
    // key; a "name" of its own must be the key.
    static std::shared_ptr<const AudioClip> Effect(const JsonReader& clips, const std::string& name, const std::string& what);
    // Every key of `clips` that is not a note ("_...") must be a name `isKnown` accepts.
    static void RefuseUnknownKeys(const JsonReader& clips, bool (*isKnown)(const std::string&), const std::string& what);
};

}  // namespace rr
