#pragma once

#include <optional>
#include <string>
#include <vector>

namespace media {

enum class CaptureDevicePosition { unspecified = 0, back = 1, front = 2 };

// One video source the camera can open: a V4L2 camera of the machine, or a stand-in source named
// by the settings (a folder of photos or a video file) for one position.
struct CaptureDevice {
    std::string uniqueID;
    std::string localizedName;
    CaptureDevicePosition position = CaptureDevicePosition::unspecified;
    // The device node ("/dev/video0"), or the source's full path.
    std::string source;
    bool isV4L2 = false;
};

// The video capture devices of this machine, looked up afresh on each call: every /dev/video* node
// whose driver reports video capture, then the per-position sources of the main bundle's settings
//   "camera": {"front": "<folder or file>", "back": "<folder or file>"}
// (relative paths are inside the bundle), each counted only when the path exists. The app asks
// whether any is there before it asks for camera access. Any thread.
class CaptureDeviceList {
public:
    CaptureDeviceList() = delete;

    [[nodiscard]] static std::vector<CaptureDevice> devices();
    [[nodiscard]] static bool hasVideoDevice() { return !devices().empty(); }
    // The first source at that position (V4L2 cameras count as the back camera).
    [[nodiscard]] static std::optional<CaptureDevice> device(CaptureDevicePosition position);
};

}  // namespace media
