/*
 * Turns values of a parsed JSON document into checked C++ values, or throws an AssetError naming
 * the file and the place. A keyed getter makes a sub-reader with Field, and that sub-reader's As
 * method checks and converts the value, so a type error carries the full path. Getters with a
 * fallback ask Has first and convert only a field that is present. Each reader points into the
 * shared document but has its own copy of the file name and path.
 */
#include "platform/assets/JsonReader.hpp"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

namespace rr {
namespace {

constexpr std::size_t kDescribeLimit = 40;

// The shortest text that reads back as `x`: 600, 0.005, 1e+10.
std::string ShortText(float x) {
    char text[32];
    // to_chars writes no terminating null, so the string must be built up to the returned end
    // pointer.
    const auto result = std::to_chars(text, text + sizeof text, x);
    return std::string(text, result.ptr);
}

}  // namespace

JsonReader::JsonReader(const nlohmann::json& json, std::string file, std::string path)
    : json_(&json), file_(std::move(file)), path_(std::move(path)) {}

bool JsonReader::Has(const std::string& key) const {
    // contains is false for a value that is not an object, so without this check an optional field
    // looked up in an array would quietly take its fallback.
    RequireObject();
    return json_->contains(key);
}

void JsonReader::AllowOnly(std::initializer_list<const char*> keys) const {
    RequireObject();
    for (const auto& item : json_->items()) {
        const std::string& key = item.key();
        if (key.starts_with('_')) continue;
        // Throws at the first key that is not listed, so one call reports one unknown field at
        // most.
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; })) Fail(key, "unknown field");
    }
}

JsonReader JsonReader::Field(const std::string& key) const {
    RequireObject();
    auto found = json_->find(key);
    if (found == json_->end()) throw AssetError(file_, Join(key), "missing");
    // The new reader points at the element inside the document, not at this reader, so it may
    // outlive this reader but not the JSON.
    return JsonReader(*found, file_, Join(key));
}

JsonReader JsonReader::Object(const std::string& key) const {
    JsonReader field = Field(key);
    field.RequireObject();
    return field;
}

int JsonReader::Int(const std::string& key) const { return Field(key).AsInt(); }
int JsonReader::Int(const std::string& key, int fallback) const { return Has(key) ? Int(key) : fallback; }
float JsonReader::Float(const std::string& key) const { return Field(key).AsFloat(); }
float JsonReader::Float(const std::string& key, float fallback) const { return Has(key) ? Float(key) : fallback; }

int JsonReader::Int(const std::string& key, int fallback, int min, int max) const {
    // The fallback is returned unchecked and may lie outside min to max.
    if (!Has(key)) return fallback;
    const JsonReader field = Field(key);
    const int n = field.AsInt();
    if (n < min || n > max) field.FailOutOfRange(std::to_string(min), std::to_string(max));
    return n;
}

// The range is checked on the float the game uses, not on the file's double.
float JsonReader::Float(const std::string& key, float fallback, float min, float max) const {
    if (!Has(key)) return fallback;
    const JsonReader field = Field(key);
    // With a min of 0.1f, which is about 0.1000000015, the file's double 0.1 would be just below
    // the limit and refused; as floats the two are equal and the value passes.
    const float x = field.AsFloat();
    if (x < min || x > max) field.FailOutOfRange(ShortText(min), ShortText(max));
    return x;
}

bool JsonReader::Bool(const std::string& key) const { return Field(key).AsBool(); }
bool JsonReader::Bool(const std::string& key, bool fallback) const { return Has(key) ? Bool(key) : fallback; }
std::string JsonReader::String(const std::string& key) const { return Field(key).AsString(); }
std::string JsonReader::String(const std::string& key, const std::string& fallback) const {
    return Has(key) ? String(key) : fallback;
}
glm::vec2 JsonReader::Vec2(const std::string& key) const { return Field(key).AsVec2(); }
glm::vec2 JsonReader::Vec2(const std::string& key, glm::vec2 fallback) const {
    return Has(key) ? Vec2(key) : fallback;
}
glm::vec3 JsonReader::Vec3(const std::string& key) const { return Field(key).AsVec3(); }
glm::vec3 JsonReader::Vec3(const std::string& key, glm::vec3 fallback) const {
    return Has(key) ? Vec3(key) : fallback;
}

std::vector<std::string> JsonReader::Strings(const std::string& key) const {
    return Array(key, [](JsonReader& item) { return item.AsString(); });
}

int JsonReader::AsInt() const {
    const nlohmann::json& v = *json_;
    // Must come before is_number_integer, which is true for unsigned numbers too. Read as a signed
    // 64-bit value, 18446744073709551615 would become -1 and pass the range check.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) FailExpected("an integer within int range");
        return static_cast<int>(v.get<std::uint64_t>());
    }
    if (v.is_number_integer()) {
        const std::int64_t n = v.get<std::int64_t>();
        if (n < INT_MIN || n > INT_MAX) FailExpected("an integer within int range");
        return static_cast<int>(n);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // A whole number written with a point or exponent is accepted: 3.0 and 1e3 give 3 and
        // 1000, while 2.5 fails here.
        if (!std::isfinite(d) || d != std::trunc(d)) FailExpected("an integer");
        // Casting a double outside int range is undefined, so 3e9 has to be stopped before the
        // cast.
        if (d < INT_MIN || d > INT_MAX) FailExpected("an integer within int range");
        return static_cast<int>(d);
    }
    FailExpected("an integer");
}

float JsonReader::AsFloat() const {
    if (!json_->is_number()) FailExpected("a number");
    const double d = json_->get<double>();
    // A finite double can still be too large for a float: 1e39 fails here.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) FailExpected("a number within float range");
    return static_cast<float>(d);
}

bool JsonReader::AsBool() const {
    if (!json_->is_boolean()) FailExpected("true or false");
    return json_->get<bool>();
}

std::string JsonReader::AsString() const {
    if (!json_->is_string()) FailExpected("a string");
    return json_->get<std::string>();
}

template <int N>
glm::vec<N, float> JsonReader::AsVector() const {
    const std::string shape = "an array of " + std::to_string(N) + " numbers";
    if (!json_->is_array()) FailExpected(shape);
    // Describe would only say "an array", so the message gives the count instead: "expected an
    // array of 3 numbers, got 2".
    if (json_->size() != N) Fail("expected " + shape + ", got " + std::to_string(json_->size()));
    glm::vec<N, float> result;
    // Going through Element gives a wrong component its own path, such as "position[1]".
    for (int i = 0; i < N; ++i) result[i] = Element(static_cast<std::size_t>(i)).AsFloat();
    return result;
}

glm::vec2 JsonReader::AsVec2() const { return AsVector<2>(); }
glm::vec3 JsonReader::AsVec3() const { return AsVector<3>(); }

void JsonReader::Fail(const std::string& problem) const { throw AssetError(file_, Path(), problem); }

void JsonReader::Fail(const std::string& key, const std::string& problem) const {
    throw AssetError(file_, Join(key), problem);
}

std::string JsonReader::Path() const { return path_.empty() ? "top level" : path_; }

std::string JsonReader::Describe(const nlohmann::json& value) {
    if (value.is_array()) return value.empty() ? "an empty array" : "an array";
    if (value.is_object()) return value.empty() ? "an empty object" : "an object";
    // Invalid UTF-8 is replaced in the text; with the default handler dump would throw, and the
    // error being reported would be lost.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The limit counts the quotes and the dots: a string of 50 plain characters dumps as 52, keeps
    // its first 37 and ends up at exactly 40.
    if (text.size() > kDescribeLimit) text = text.substr(0, kDescribeLimit - 3) + "...";
    return text;
}

void JsonReader::RequireObject() const {
    if (!json_->is_object()) FailExpected("an object");
}

void JsonReader::RequireArray() const {
    if (!json_->is_array()) FailExpected("an array");
}

void JsonReader::FailExpected(const std::string& what) const {
    Fail("expected " + what + ", got " + Describe(*json_));
}

void JsonReader::FailUnknown(const std::string& text, const std::vector<std::string>& known) const {
    std::string list;
    for (const std::string& name : known) list += (list.empty() ? "" : ", ") + name;
    // The text becomes a JSON string on its way into Describe, so it is shown quoted and, if long,
    // cut.
    Fail("unknown value " + Describe(text) + " (expected one of: " + list + ")");
}

void JsonReader::FailOutOfRange(const std::string& min, const std::string& max) const {
    Fail(Describe(*json_) + " is out of range (" + min + " to " + max + ")");
}

// At the top level the key stands alone, so there is no leading dot: "cars", then "cars[2].engine"
// further down.
std::string JsonReader::Join(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

JsonReader JsonReader::Element(std::size_t index) const {
    // The index must be below the array's size, since operator[] on a const array does not check
    // it; AsArray and AsVector compare with the size first.
    return JsonReader((*json_)[index], file_, path_ + "[" + std::to_string(index) + "]");
}

}  // namespace rr
