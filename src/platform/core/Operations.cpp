/*
 * Keeps a table from operation name to parameter types and function in the current engine state,
 * and runs entries from it. Call looks up the name, checks the argument count, converts each
 * argument, then runs the function and turns standard exceptions into an OpResult. Binding wraps
 * the same path for controls that cannot take a result, and logs failures instead.
 */
#include "platform/core/Operations.hpp"

#include <map>
#include <stdexcept>

#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"

namespace rr {
namespace {

struct Entry {
    std::vector<OpArgType> params;
    Operations::Fn fn;
};

struct Registry {
    std::map<std::string, Entry> entries;
};

std::map<std::string, Entry>& registry() { return EngineState::Current().Get<Registry>().entries; }

// Only an int widens: 3 given for a Float parameter becomes 3.0f, while 3.0f given for an Int
// parameter is refused. On false, out is left unset.
bool Convert(const OpArg& in, OpArgType type, OpArg& out) {
    switch (type) {
        case OpArgType::Int:
            if (!std::holds_alternative<int>(in)) return false;
            out = in;
            return true;
        case OpArgType::Float:
            if (std::holds_alternative<int>(in))
                out = static_cast<float>(std::get<int>(in));
            else if (std::holds_alternative<float>(in))
                out = in;
            else
                return false;
            return true;
        case OpArgType::Bool:
            if (!std::holds_alternative<bool>(in)) return false;
            out = in;
            return true;
        case OpArgType::String:
            if (!std::holds_alternative<std::string>(in)) return false;
            out = in;
            return true;
    }
    return false;
}

}  // namespace

void Operations::Register(const std::string& name, std::vector<OpArgType> params, Fn fn) {
    // Registering a name again replaces its entry, so a newly created component takes the name
    // over from an earlier one.
    registry()[name] = Entry{std::move(params), std::move(fn)};
}

bool Operations::Has(const std::string& name) { return registry().count(name) > 0; }

void Operations::Clear() { registry().clear(); }

std::optional<std::vector<OpArgType>> Operations::Params(const std::string& name) {
    auto it = registry().find(name);
    if (it == registry().end()) return std::nullopt;
    return it->second.params;
}

OpResult Operations::Call(const std::string& name, const std::vector<OpArg>& args) {
    using Kind = OpResult::Kind;
    auto it = registry().find(name);
    if (it == registry().end()) return {Kind::UnknownOperation, "unknown operation " + name};
    const Entry& entry = it->second;
    if (args.size() != entry.params.size())
        return {Kind::BadArguments, name + " takes " + std::to_string(entry.params.size()) + " argument(s), got " +
                                        std::to_string(args.size())};
    // Everything is converted before the function runs, so a bad argument means the operation has
    // not started. Messages count from 1: a mismatch at index 1 is reported as argument 2.
    std::vector<OpArg> converted(args.size());
    for (size_t i = 0; i < args.size(); ++i)
        if (!Convert(args[i], entry.params[i], converted[i]))
            return {Kind::BadArguments, name + ": argument " + std::to_string(i + 1) + " must be " +
                                            TypeName(entry.params[i]) + ", got " + Describe(args[i])};
    Fn fn = entry.fn;  // the operation may rebind itself
    // NoLiveInstance is itself a std::exception, so it must be caught first or it would come out
    // as Threw. Its text already holds the operation's name, so no prefix is added.
    try {
        fn(converted);
    } catch (const NoLiveInstance& e) {
        return {Kind::NoLiveInstance, e.what()};
    } catch (const std::exception& e) {
        return {Kind::Threw, name + ": " + e.what()};
    }
    return {};
}

std::function<void()> Operations::Binding(const std::string& name, std::vector<OpArg> args) {
    // Only the name and arguments are captured. The lookup happens on each use, so a binding may
    // be made before its operation exists, and it follows later registrations.
    return [name, args = std::move(args)] {
        const OpResult result = Call(name, args);
        if (!result) Log::Error(result.message());
    };
}

// Text is quoted so that "3" can be told from the number 3 in an error message. A float prints
// with six decimals: 0.5 gives 0.500000.
std::string Operations::Describe(const OpArg& arg) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // Bool needs its own branch, since std::to_string would show true as 1.
            if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::string>)
                return "\"" + v + "\"";
            else
                return std::to_string(v);
        },
        arg);
}

// Worded to complete Call's message, as in "argument 1 must be an integer, got true".
const char* Operations::TypeName(OpArgType type) {
    switch (type) {
        case OpArgType::Int: return "an integer";
        case OpArgType::Float: return "a number";
        case OpArgType::Bool: return "true or false";
        case OpArgType::String: return "a quoted text";
    }
    return "?";
}

}  // namespace rr
