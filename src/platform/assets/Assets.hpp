#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetError.hpp"
#include "platform/assets/JsonReader.hpp"

namespace rr {

// Loads the game's data files from AssetPaths::Root(). An asset type looks like
//   struct CarCatalog {
//       static constexpr const char* kAssetType = "S_AllCars";
//       static CarCatalog FromJson(JsonReader& r);
//   };
class Assets {
public:
    // resources/<name>.json, read once and shared: the same pointer every time until
    // ClearCache. Null when the file is missing, or when its top-level "type" is not
    // T::kAssetType (logged). Throws AssetError when the file is malformed.
    template <class T>
    static std::shared_ptr<const T> Load(const std::string& name) {
        const std::filesystem::path file = AbsoluteResourceFile(name);
        if (auto cached = Cached(file, typeid(T))) return std::static_pointer_cast<const T>(cached);
        std::optional<nlohmann::json> json = ReadResource(name, T::kAssetType);
        if (!json) return nullptr;
        auto made = std::make_shared<const T>(Build<T>(*json, ResourcePath(name)));
        return std::static_pointer_cast<const T>(Store(file, typeid(T), made));
    }

    // A level or settings file read with T::FromJson, without a type check or caching.
    // Throws AssetError when the file is missing, malformed or its top level is not an object.
    template <class T>
    static T LoadFile(const std::string& relativePath) {
        const nlohmann::json json = ReadObjectFile(relativePath);
        return Build<T>(json, relativePath);
    }

    // As LoadFile, for a file the program names itself rather than one a data file names:
    // any path, with errors naming it in full.
    template <class T>
    static T LoadFileAt(const std::filesystem::path& file) {
        const nlohmann::json json = ReadObjectFileAt(file);
        return Build<T>(json, file.string());
    }

    // Any JSON file under the root, e.g. "levels/L01.json". Throws AssetError when it is
    // missing or cannot be parsed, or when the path leads out of the root ("../x.json",
    // "/etc/x.json").
    static nlohmann::json ReadJsonFile(const std::string& relativePath);
    // A JSON file that may be left out (the defaults stand then): nullopt when it is not
    // there; throws AssetError naming `file` when it cannot be read or parsed.
    static std::optional<nlohmann::json> ReadJsonFileIfThere(const std::filesystem::path& file);

    // Forgets every loaded resource; the next Load reads the file again.
    static void ClearCache();

    // "resources/<name>.json", as error messages name it.
    static std::string ResourcePath(const std::string& name);

private:
    template <class T>
    static T Build(const nlohmann::json& json, const std::string& relativePath) {
        JsonReader reader(json, relativePath);
        try {
            return T::FromJson(reader);
        } catch (const nlohmann::json::exception& e) {
            // An asset type that read Json() by hand hit a wrong type.
            throw AssetError(relativePath, "", e.what());
        }
    }

    static std::filesystem::path AbsoluteResourceFile(const std::string& name);
    static std::optional<nlohmann::json> ReadResource(const std::string& name, const std::string& expectedType);
    static nlohmann::json ReadObjectFile(const std::string& relativePath);
    static nlohmann::json ReadObjectFileAt(const std::filesystem::path& file);
    static std::shared_ptr<const void> Cached(const std::filesystem::path& file, std::type_index type);
    // Keeps `value` unless another thread stored one first; returns the one kept.
    static std::shared_ptr<const void> Store(const std::filesystem::path& file, std::type_index type,
                                             std::shared_ptr<const void> value);
};

}  // namespace rr
