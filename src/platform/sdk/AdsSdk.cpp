#include "platform/sdk/AdsSdk.hpp"

namespace rr {
namespace {
std::shared_ptr<AdsSdk>& installed() {
    static std::shared_ptr<AdsSdk> sdk;
    return sdk;
}
}  // namespace

AdsSdk* AdsSdk::Current() { return installed().get(); }
void AdsSdk::Install(std::shared_ptr<AdsSdk> sdk) { installed() = std::move(sdk); }

}  // namespace rr
