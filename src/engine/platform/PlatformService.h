#pragma once

namespace engine::platform {

/// Base of every device service. A desktop stand-in keeps timers and buffers that advance once per frame
/// on the main thread; a real SDK binding may leave both hooks empty.
class PlatformService {
public:
    PlatformService() = default;
    PlatformService(const PlatformService&) = delete;
    PlatformService& operator=(const PlatformService&) = delete;
    virtual ~PlatformService() = default;

    /// Once per frame on the main thread, with the frame's unscaled duration in seconds.
    virtual void Update(float realDeltaSeconds) { (void)realDeltaSeconds; }
    /// The app is quitting: write what is buffered, stop workers. Called once; the destructor calls it too.
    virtual void Shutdown() {}
};

}  // namespace engine::platform
