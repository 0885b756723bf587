/*
 * Builds the list of video sources from two places: the V4L2 nodes under /dev, then the front and
 * back entries of the bundle's camera settings. Nothing is cached, so each lookup probes the nodes
 * and the paths again. The order matters to a lookup by position, which takes the first match: a
 * V4L2 camera wins over the settings' back source.
 */
#include "platform/media/CaptureDevice.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/foundation/Bundle.h"

namespace media {
namespace {

// The driver's name for the node, or nothing when it cannot be opened, does not answer the
// capability query or does not capture video.
std::optional<std::string> v4l2CaptureName(const std::filesystem::path& node) {
    const int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    v4l2_capability caps{};
    // The result is kept so that the descriptor is closed on both outcomes.
    const bool ok = ::ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0;
    ::close(fd);
    if (!ok) {
        return std::nullopt;
    }
    // A node that is one of several of a device reports the device's capabilities in device_caps.
    const std::uint32_t mine =
        (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
    if (!(mine & V4L2_CAP_VIDEO_CAPTURE)) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(caps.card));
}

void appendV4L2(std::vector<CaptureDevice>& out) {
    std::error_code error;
    std::vector<std::filesystem::path> nodes;
    // With the error code, a /dev that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
        if (entry.path().filename().string().rfind("video", 0) == 0) {
            nodes.push_back(entry.path());
        }
    }
    // Directory order is unspecified, so sorting keeps the list steady between calls. The order is
    // textual: video10 comes before video2.
    std::sort(nodes.begin(), nodes.end());
    for (const auto& node : nodes) {
        if (auto name = v4l2CaptureName(node)) {
            out.push_back({node.string(), *name, CaptureDevicePosition::back, node.string(), true});
        }
    }
}

void appendSettingsSources(std::vector<CaptureDevice>& out) {
    const auto bundle = foundation::Bundle::main();
    const auto& settings = bundle->settings();
    const auto camera = settings.find("camera");
    if (camera == settings.end() || !camera->is_object()) {
        return;
    }
    const std::pair<const char*, CaptureDevicePosition> positions[] = {
        {"front", CaptureDevicePosition::front},
        {"back", CaptureDevicePosition::back},
    };
    for (const auto& [key, position] : positions) {
        const auto value = camera->find(key);
        // A value that is missing, not a string or empty skips this position only; the other one
        // is still tried.
        if (value == camera->end() || !value->is_string() || value->get<std::string>().empty()) {
            continue;
        }
        std::filesystem::path path = value->get<std::string>();
        if (path.is_relative()) {
            path = bundle->bundlePath() / path;
        }
        std::error_code error;
        if (!std::filesystem::exists(path, error)) {
            continue;
        }
        out.push_back(
            {std::string("settings:") + key, std::string(key) + " camera", position, path.string(), false});
    }
}

}  // namespace

std::vector<CaptureDevice> CaptureDeviceList::devices() {
    std::vector<CaptureDevice> out;
    appendV4L2(out);
    appendSettingsSources(out);
    return out;
}

std::optional<CaptureDevice> CaptureDeviceList::device(CaptureDevicePosition position) {
    for (auto& device : devices()) {
        if (device.position == position) {
            return device;
        }
    }
    return std::nullopt;
}

}  // namespace media
