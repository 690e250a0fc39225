/*
 * Adds to the shared full-screen ad a Show without arguments.
 */
#pragma once

#include "platform/sdk/FullScreenAd.hpp"

namespace rr {

class AppOpenAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

}  // namespace rr
