#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Classes/Common/Helper/BPResultHelper.h"
#include "Classes/Facial/Common/FaceInfoModel.h"
#include "Classes/Facial/Common/FacialCheckHelper.h"
#include "tests/support/TestEnvironment.h"
#include "tools/objectstore/OSSStandIn.h"
#include "tools/services/FaceDetect.h"

namespace facialtest {

// Hears the face check out: the first face it found, none when it found none, a bad one or failed.
class FirstFace : public FacialCheckDelegate {
public:
    void facialCheckDidSucceed(const std::vector<std::shared_ptr<FaceInfoModel>>& faces) override {
        face = faces.front();
        done = true;
    }
    void facialCheckFaceNotFound() override { done = true; }
    void facialCheckBadFace() override { done = true; }
    void facialCheckDidFail(const std::string&) override { done = true; }

    std::shared_ptr<FaceInfoModel> face;
    bool done = false;
};

// The face check over the maker's stand-in, on a signed-services fixture (`Fixture`): the object-store
// stand-in takes the check's uploads and serves the face CDN, and the stand-in reads the faces back
// from it.
template <class Fixture>
class FaceCheckTest : public Fixture {
protected:
    // Starts the object-store stand-in, then the maker's stand-in with the settings pointed at it and
    // changed further by `more`.
    void startFaceServices(const testsupport::TestBundle::Change& more = {}) {
        oss = std::make_unique<objectstore::OSSStandIn>(objectstore::OSSStandInConfig::fromMainBundle());
        this->startStandIn([this, more](nlohmann::json& info, nlohmann::json& settings) {
            const std::string base = oss->baseURL();
            settings["objectStore"]["oss"]["endpoint"] = base;
            settings["faceCDN"]["domestic"] =
                base + "/" + settings["objectStore"]["oss"]["china"]["bucket"].get<std::string>() + "/";
            settings["faceCDN"]["overseas"] =
                base + "/" + settings["objectStore"]["oss"]["other"]["bucket"].get<std::string>() + "/";
            if (more) {
                more(info, settings);
            }
        });
        this->standIn->setFaceStores(services::FaceStores::fromMainBundle());
    }

    // The face check of a test photo, copied into the home as `name`, in the mode `mode` sets on the
    // helper; waits for its answer.
    std::shared_ptr<FaceInfoModel> checkedFace(const char* photo,
                                               const std::string& name,
                                               const std::function<void(FacialCheckHelper&)>& mode) {
        const auto path = this->home.path() / name;
        std::filesystem::copy_file(testsupport::testPhotoPath(photo), path);
        auto delegate = std::make_shared<FirstFace>();
        auto helper = std::make_shared<FacialCheckHelper>(path.string());
        mode(*helper);
        helper->delegate = delegate;
        helper->check();
        this->waitFor([&] { return delegate->done; });
        return delegate->face;
    }

    // The face check of a test photo for one parent, as the camera flow runs it in baby mode; the
    // photo must have a face.
    std::shared_ptr<FaceInfoModel> checkedParent(const char* photo, ParentType parent) {
        BPResultHelper::shared().parentType = parent;
        auto face = checkedFace(photo, std::string(photo) + (parent == ParentType::father ? ".f" : ".m"),
                                [](FacialCheckHelper& helper) { helper.isAIBabyMode = true; });
        EXPECT_TRUE(face) << photo;
        return face;
    }

    std::unique_ptr<objectstore::OSSStandIn> oss;
};

}  // namespace facialtest
