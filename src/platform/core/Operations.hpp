#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/OpResult.hpp"

namespace rr {

using OpArg = std::variant<int, float, bool, std::string>;
enum class OpArgType { Int, Float, Bool, String };

// Public operations by name ("Gameplay.Restart"), so scene controls and scenario scripts
// reach the live component the way a button would. Each component binds its operations
// when it is created; a call on an instance that has been destroyed fails with a message.
class Operations {
public:
    using Fn = std::function<void(const std::vector<OpArg>&)>;

    static void Register(const std::string& name, std::vector<OpArgType> params, Fn fn);
    template <class C, class R, class... A>
    static void Bind(const std::string& name, C* instance, R (C::*method)(A...));
    static bool Has(const std::string& name);
    // The parameter types of a bound operation (what a control's binding must pass), or
    // nullopt when there is no such operation.
    static std::optional<std::vector<OpArgType>> Params(const std::string& name);
    static void Clear();

    // Thrown by an operation whose instance is gone (Bind's do it).
    class NoLiveInstance : public std::runtime_error {
    public:
        explicit NoLiveInstance(const std::string& name) : std::runtime_error("no live instance for " + name) {}
    };

    // Converts the arguments to the operation's parameter types (an int is taken for a
    // float) and runs it; the result says whether it ran, and if not why.
    static OpResult Call(const std::string& name, const std::vector<OpArg>& args = {});
    // A callable for a scene control; a failure is logged as an error.
    static std::function<void()> Binding(const std::string& name, std::vector<OpArg> args = {});

    static std::string Describe(const OpArg& arg);
    static const char* TypeName(OpArgType type);

    // The parameter type of a C++ argument type, and an argument of that type taken from an
    // OpArg already of it (a float parameter's argument a float, not an int).
    template <class T>
    static constexpr OpArgType TypeOf();
    template <class T>
    static T As(const OpArg& arg);
};

template <class T>
constexpr OpArgType Operations::TypeOf() {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<D, bool>)
        return OpArgType::Bool;
    else if constexpr (std::is_integral_v<D>)
        return OpArgType::Int;
    else if constexpr (std::is_floating_point_v<D>)
        return OpArgType::Float;
    else {
        static_assert(std::is_same_v<D, std::string>, "operation parameters are int, float, bool or string");
        return OpArgType::String;
    }
}

template <class T>
T Operations::As(const OpArg& arg) {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<D, bool>)
        return std::get<bool>(arg);
    else if constexpr (std::is_integral_v<D>)
        return static_cast<D>(std::get<int>(arg));
    else if constexpr (std::is_floating_point_v<D>)
        return static_cast<D>(std::get<float>(arg));
    else
        return std::get<std::string>(arg);
}

template <class C, class R, class... A>
void Operations::Bind(const std::string& name, C* instance, R (C::*method)(A...)) {
    Weak<C> target(instance);
    Register(name, {TypeOf<A>()...}, [target, method, name](const std::vector<OpArg>& args) {
        C* live = target.Get();
        if (!live) throw NoLiveInstance(name);
        [&]<size_t... I>(std::index_sequence<I...>) {
            (live->*method)(As<A>(args[I])...);
        }(std::index_sequence_for<A...>{});
    });
}

}  // namespace rr
