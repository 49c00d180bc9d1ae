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
    /// Writes what the service buffers to its files now (a level's end, a pause, a quit); with
    /// `waitForDisk`, returns once it is synced to the disk. False when something could not be written.
    virtual bool FlushJournal(bool waitForDisk) {
        (void)waitForDisk;
        return true;
    }
};

}  // namespace engine::platform
