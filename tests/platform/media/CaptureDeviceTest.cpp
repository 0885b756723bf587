// The capture-device list's settings sources: counted by position when their path exists, relative
// paths inside the bundle.

#include "platform/media/CaptureDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/Bundle.h"
#include "tests/support/TestEnvironment.h"

namespace {

class CaptureDeviceTest : public testsupport::AppTest {
protected:
    // The main bundle is shared by the whole process, so the replacement is undone here, where it
    // happens even after a failed assertion.
    ~CaptureDeviceTest() override { foundation::Bundle::resetMainForTesting(); }

    // A bundle of its own whose settings hold `camera` as their "camera" section.
    void useBundle(const std::string& camera) {
        // `camera` is pasted in as raw JSON, so a string value needs its own quotes and a case can
        // give the section a wrong type. The file is written before the bundle becomes the main
        // one.
        const auto bundle = home.path() / "bundle";
        std::filesystem::create_directories(bundle / "camera/front");
        std::ofstream(bundle / "Settings.json") << "{\"camera\": " << camera << "}";
        foundation::Bundle::resetMainForTesting(bundle);
    }
    // Leaves out V4L2 devices, because the machine running the tests may have real cameras and the
    // counts would then depend on it.
    static std::vector<media::CaptureDevice> settingsSources() {
        std::vector<media::CaptureDevice> out;
        for (auto& device : media::CaptureDeviceList::devices()) {
            if (!device.isV4L2) {
                out.push_back(device);
            }
        }
        return out;
    }
};

TEST_F(CaptureDeviceTest, SettingsSourcesCountWhenTheyExist) {
    const std::string absent = (home.path() / "nothing-here").string();
    struct Case {
        std::string camera;
        std::vector<media::CaptureDevicePosition> positions;
    };
    // A path that does not exist, a number in place of a path and a section that is not an object
    // yield no device and no failure. In the second case the missing front does not keep the back
    // from being listed.
    const Case cases[] = {
        {"{\"front\": \"camera/front\"}", {media::CaptureDevicePosition::front}},
        {"{\"front\": \"" + absent + "\", \"back\": \"camera\"}", {media::CaptureDevicePosition::back}},
        {"{\"front\": \"\", \"back\": 3}", {}},
        {"\"camera/front\"", {}},
    };
    for (const auto& c : cases) {
        useBundle(c.camera);
        const auto sources = settingsSources();
        ASSERT_EQ(sources.size(), c.positions.size()) << c.camera;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            EXPECT_EQ(sources[i].position, c.positions[i]) << c.camera;
            EXPECT_TRUE(std::filesystem::exists(sources[i].source)) << c.camera;
        }
    }
    useBundle("{\"front\": \"camera/front\"}");
    const auto front = media::CaptureDeviceList::device(media::CaptureDevicePosition::front);
    ASSERT_TRUE(front);
    // The source comes out as a full path, joined to the bundle's folder, not as the relative text
    // of the settings.
    EXPECT_EQ(std::filesystem::path(front->source), home.path() / "bundle/camera/front");
    EXPECT_TRUE(media::CaptureDeviceList::hasVideoDevice());
}

}  // namespace
