#pragma once

#include <string>
#include <utility>

namespace rr {

// What calling an operation by name came to: done, or why not, with the message a player,
// the log or a scenario sees ("unknown operation X", "no live instance for X", ...).
class OpResult {
public:
    enum class Kind { Ok, UnknownOperation, NoLiveInstance, BadArguments, Threw };

    OpResult() = default;
    OpResult(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

    Kind kind() const { return kind_; }
    bool ok() const { return kind_ == Kind::Ok; }
    explicit operator bool() const { return ok(); }
    // Empty when ok.
    const std::string& message() const { return message_; }

private:
    Kind kind_ = Kind::Ok;
    std::string message_;
};

}  // namespace rr
