#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetError.hpp"

namespace rr {

// Reads one JSON value of a data file, keeping the path to it ("cars[2].engine.torque")
// so a missing or wrong field is reported as AssetError naming the file and the field.
// Getters with a fallback return it when the field is absent; a field that is present
// must have the right type, null included. Types are strict: a number is never read from
// a string or a bool, an integer is a number without a fraction that fits in int.
// The reader refers to the JSON it was made from, which must outlive it.
class JsonReader {
public:
    JsonReader(const nlohmann::json& json, std::string file, std::string path = "");
    JsonReader(nlohmann::json&&, std::string, std::string = "") = delete;

    bool Has(const std::string& key) const;
    // A key not in `keys` is reported as "unknown field", so a misspelt optional field is
    // not silently ignored. Keys starting with '_' are notes for people and always allowed.
    void AllowOnly(std::initializer_list<const char*> keys) const;

    int Int(const std::string& key) const;
    int Int(const std::string& key, int fallback) const;
    float Float(const std::string& key) const;
    float Float(const std::string& key, float fallback) const;
    // A present field must lie within [min, max]: "gain: 1.5 is out of range (0 to 1)".
    int Int(const std::string& key, int fallback, int min, int max) const;
    float Float(const std::string& key, float fallback, float min, float max) const;
    bool Bool(const std::string& key) const;
    bool Bool(const std::string& key, bool fallback) const;
    std::string String(const std::string& key) const;
    std::string String(const std::string& key, const std::string& fallback) const;
    glm::vec2 Vec2(const std::string& key) const;
    glm::vec2 Vec2(const std::string& key, glm::vec2 fallback) const;
    glm::vec3 Vec3(const std::string& key) const;
    glm::vec3 Vec3(const std::string& key, glm::vec3 fallback) const;
    std::vector<std::string> Strings(const std::string& key) const;

    // A string field naming one of a fixed set of values:
    //   r.Enum<Surface>("surface", {{"asphalt", Surface::Asphalt}, {"ice", Surface::Ice}})
    template <class E>
    E Enum(const std::string& key, std::initializer_list<std::pair<const char*, E>> names) const {
        return Field(key).AsEnum(names);
    }
    template <class E>
    E Enum(const std::string& key, std::initializer_list<std::pair<const char*, E>> names, E fallback) const {
        return Has(key) ? Field(key).AsEnum(names) : fallback;
    }

    JsonReader Object(const std::string& key) const;
    // The field itself, whatever its type; missing is an error.
    JsonReader Field(const std::string& key) const;

    // Each element read by `each(JsonReader&)`, which sees paths like "cars[2]".
    template <class F>
    auto Array(const std::string& key, F&& each) const {
        return Field(key).AsArray(std::forward<F>(each));
    }
    // As Array, but an absent field is an empty list.
    template <class F>
    auto ArrayOrEmpty(const std::string& key, F&& each) const {
        using Item = std::invoke_result_t<F&, JsonReader&>;
        return Has(key) ? Array(key, std::forward<F>(each)) : std::vector<Item>{};
    }
    // An object of named entries, each read by `each(JsonReader&)` at "clips.engine".
    template <class F>
    auto Map(const std::string& key, F&& each) const {
        return Field(key).AsMap(std::forward<F>(each));
    }

    // This reader's own value (for array elements that are not objects).
    int AsInt() const;
    float AsFloat() const;
    bool AsBool() const;
    std::string AsString() const;
    glm::vec2 AsVec2() const;
    glm::vec3 AsVec3() const;
    template <class E>
    E AsEnum(std::initializer_list<std::pair<const char*, E>> names) const {
        const std::string text = AsString();
        for (const auto& [name, value] : names) {
            if (text == name) return value;
        }
        std::vector<std::string> known;
        for (const auto& entry : names) known.emplace_back(entry.first);
        FailUnknown(text, known);
    }
    template <class F>
    auto AsArray(F&& each) const {
        using Item = std::invoke_result_t<F&, JsonReader&>;
        RequireArray();
        std::vector<Item> items;
        items.reserve(json_->size());
        for (std::size_t i = 0; i < json_->size(); ++i) {
            JsonReader item = Element(i);
            items.push_back(each(item));
        }
        return items;
    }
    template <class F>
    auto AsMap(F&& each) const {
        using Item = std::invoke_result_t<F&, JsonReader&>;
        RequireObject();
        std::map<std::string, Item> items;
        for (const auto& [name, value] : json_->items()) {
            JsonReader item(value, file_, Join(name));
            items.emplace(name, each(item));
        }
        return items;
    }

    // Reports a problem at this value, e.g. r.Field("price").Fail("must not be negative").
    [[noreturn]] void Fail(const std::string& problem) const;
    // Reports a problem at a field of this object.
    [[noreturn]] void Fail(const std::string& key, const std::string& problem) const;

    const nlohmann::json& Json() const { return *json_; }
    const std::string& File() const { return file_; }
    // "top level" for the file's own value.
    std::string Path() const;
    // A value as error messages show it: "abc" (quoted, long ones cut), 2.5, null, an array.
    static std::string Describe(const nlohmann::json& value);

private:
    void RequireObject() const;
    void RequireArray() const;
    [[noreturn]] void FailExpected(const std::string& what) const;
    [[noreturn]] void FailUnknown(const std::string& text, const std::vector<std::string>& known) const;
    [[noreturn]] void FailOutOfRange(const std::string& min, const std::string& max) const;
    std::string Join(const std::string& key) const;
    JsonReader Element(std::size_t index) const;
    template <int N>
    glm::vec<N, float> AsVector() const;

    const nlohmann::json* json_;
    std::string file_;
    std::string path_;
};

}  // namespace rr
