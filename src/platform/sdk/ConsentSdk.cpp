#include "platform/sdk/ConsentSdk.hpp"

namespace rr {
namespace {
std::shared_ptr<ConsentSdk>& installed() {
    static std::shared_ptr<ConsentSdk> sdk;
    return sdk;
}
}  // namespace

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "unknown";
        case ConsentStatus::NotRequired: return "not required";
        case ConsentStatus::Required: return "required";
        case ConsentStatus::Obtained: return "obtained";
    }
    return "?";
}

ConsentSdk* ConsentSdk::Current() { return installed().get(); }
void ConsentSdk::Install(std::shared_ptr<ConsentSdk> sdk) { installed() = std::move(sdk); }

}  // namespace rr
