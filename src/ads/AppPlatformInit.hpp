#pragma once

#include "platform/core/Component.hpp"

namespace rr {

// Before its first frame it starts the app-platform service's check of its dependencies;
// when every one is available the default app is set up, otherwise an error line names
// the status. The check may answer on another thread: the answer only touches the service,
// and the error line is handed to the main thread, which owns the log.
class AppPlatformInit : public Component {
protected:
    void OnStart() override;
};

}  // namespace rr
