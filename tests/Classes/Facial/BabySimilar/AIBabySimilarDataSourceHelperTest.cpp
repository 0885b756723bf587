// The baby-similarity modules: how a module answer becomes one flat template list, and what the
// listener hears from the cached copy and the network, against the store-module stand-in and its
// fixture of the eight templates.

#include "Classes/Facial/BabySimilar/Logic/AIBabySimilarDataSourceHelper.h"

#include <gtest/gtest.h>

#include "platform/foundation/FileManager.h"
#include "tests/support/core/SignedServicesTestSupport.h"

using nlohmann::json;

namespace {

constexpr const char* kModulePath = "/quillomart/rest/store/module/151561";

// Wraps a child list in the shape models() reads: a list holding {"moduleId": 151665} becomes
// {"151561": {"childmodules": [{"moduleId": 151665}]}}.
json parent(json children) {
    return {{"151561", {{"childmodules", std::move(children)}}}};
}

std::vector<std::string> ids(const AIBabyDataSourceList& models) {
    std::vector<std::string> out;
    for (const auto& model : models) {
        out.push_back(model->moduleId);
    }
    return out;
}

TEST(AIBabySimilarFlatteningTest, ChildModulesAreTheTemplates) {
    struct Case {
        const char* name;
        json data;
        std::optional<std::vector<std::string>> expected;
    };
    // nlohmann::json turns a brace list of string-keyed pairs into an object, so {{"a", 1}} is
    // {"a": 1} and not an array. The rows separate a malformed answer, which gives no list at all
    // (nullopt), from a well-formed empty one, which gives an empty list. One bad entry, the
    // number 3, voids the whole list.
    const Case cases[] = {
        {"no parent", {{"151665", {{"childmodules", json::array()}}}}, std::nullopt},
        {"parent that is no object", {{"151561", "x"}}, std::nullopt},
        {"list that is no list", {{"151561", {{"childmodules", {{"a", 1}}}}}}, std::nullopt},
        {"list holding a number", parent({{{"moduleId", 151665}}, 3}), std::nullopt},
        {"empty list", parent(json::array()), std::vector<std::string>{}},
        // The children's own entries play no part: each child is a template itself.
        {"in the parent's order",
         json{{"151561", {{"childmodules", {{{"moduleId", 151679}}, {{"moduleId", 151665}}}}}},
              {"151679", {{"childmodules", {{{"moduleId", 1}}}}}}},
         std::vector<std::string>{"151679", "151665"}},
    };
    for (const auto& c : cases) {
        const auto models = AIBabySimilarDataSourceHelper::models(c.data, "151561");
        // Must stop the test on a mismatch: past this line both optionals are either set or empty,
        // so testing models alone also covers the dereference of c.expected.
        ASSERT_EQ(models.has_value(), c.expected.has_value()) << c.name;
        if (models) {
            EXPECT_EQ(ids(*models), *c.expected) << c.name;
        }
    }
}

// One call to the listener. Fields that a kind of call has no value for keep their defaults, so a
// successful delivery has code 0 and an empty message.
struct Heard {
    std::string kind;
    std::vector<std::string> ids;
    std::string message;
    int code = 0;
    bool fromCache = false;
};

class RecordingListener : public AIBabyDataSourceListener {
public:
    void aiBabyModulesDidLoad(const std::vector<AIBabyDataSourceGroup>&, bool fromCache) override {
        heard.push_back({"baby", {}, "", 0, fromCache});
    }
    void babySimilarModulesDidLoad(const AIBabyDataSourceList& models, bool fromCache) override {
        heard.push_back({"similar", ids(models), "", 0, fromCache});
        // Heard keeps just the ids; the models themselves stay here for checks on their other
        // fields, and each delivery replaces the one before.
        last = models;
    }
    void modulesDidFail(const std::string& message, int code, bool fromCache) override {
        heard.push_back({"fail", {}, message, code, fromCache});
    }
    std::vector<Heard> heard;
    AIBabyDataSourceList last;
};

class AIBabySimilarDataSourceHelperTest : public testsupport::SignedServicesTest {
protected:
    void SetUp() override { startStandIn(); }

    std::shared_ptr<RecordingListener> load(const std::optional<json>& cached,
                                            const std::optional<json>& network) {
        auto helper = AIBabySimilarDataSourceHelper::make();
        // Several loads run in one test, so a file left by an earlier one would add a cached
        // delivery the case does not expect. Removing a file that does not exist is no error.
        std::filesystem::remove(helper->dataHelper->savePath());
        if (cached) {
            EXPECT_TRUE(
                foundation::FileManager::writeAtomically(helper->dataHelper->savePath(), cached->dump()));
        }
        // The cached file holds the bare module map, while the network answer carries the same
        // kind of map under "data", beside a SUCCESS errorResult.
        if (network) {
            services::ScriptedReply reply;
            reply.json =
                json{{"errorResult", {{"errorCode", "SUCCESS"}, {"errorMsg", ""}}}, {"data", *network}};
            standIn->script(kModulePath, reply);
        }
        auto listener = std::make_shared<RecordingListener>();
        // Set before loadModules(), so that the first outcome already has a listener.
        helper->delegate = listener;
        helper->loadModules();
        waitFor([&] {
            return std::any_of(listener->heard.begin(), listener->heard.end(),
                               [](const Heard& h) { return !h.fromCache; });
        });
        return listener;
    }
};

TEST_F(AIBabySimilarDataSourceHelperTest, WhatTheListenerHears) {
    // A valid module map under another id, so the lookup of 151561 finds nothing.
    const json orphan = {{"151665", {{"childmodules", json::array()}}}};
    struct Case {
        const char* name;
        std::optional<json> cached;
        std::optional<json> network;
        std::vector<std::string> kinds;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"cached copy, then the network's",
         parent({{{"moduleId", 151671}}}),
         parent({{{"moduleId", 151679}}}),
         {"similar", "similar"},
         {0, 0}},
        // A cached copy without the parent is passed over; the network's fails.
        {"neither holds the parent", orphan, orphan, {"fail"}, {-300}},
        {"empty list from the network", std::nullopt, parent(json::array()), {"fail", "similar"}, {0, 0}},
    };
    // Kinds and codes are compared as whole sequences, so an extra, missing or reordered call
    // fails the case. In the last row the absent cached copy is heard first, as a failure with
    // code 0, and the network's empty list then counts as a success.
    for (const auto& c : cases) {
        const auto listener = load(c.cached, c.network);
        std::vector<std::string> kinds;
        std::vector<int> codes;
        for (const auto& h : listener->heard) {
            kinds.push_back(h.kind);
            codes.push_back(h.code);
            if (h.kind == "fail" && h.code == -300) {
                EXPECT_EQ(h.message, "modelId == nil") << c.name;
                EXPECT_FALSE(h.fromCache) << c.name;
            }
        }
        EXPECT_EQ(kinds, c.kinds) << c.name;
        EXPECT_EQ(codes, c.codes) << c.name;
        // Drops this case's scripted reply so that it cannot answer the next case.
        standIn->clearScripts();
    }
}

TEST_F(AIBabySimilarDataSourceHelperTest, FixtureHoldsOneTemplatePerSkinToneAndGender) {
    const auto listener = load(std::nullopt, std::nullopt);
    // The missing cached copy is reported too, so the network's delivery is looked for at the end
    // of the list and not at its start.
    ASSERT_EQ(listener->heard.back().kind, "similar");
    const std::vector<std::string> expected = {"151665", "151667", "151669", "151671",
                                               "151673", "151675", "151677", "151679"};
    EXPECT_EQ(listener->heard.back().ids, expected);
    for (const auto& model : listener->last) {
        ASSERT_TRUE(model->extraParam) << model->moduleId;
        // The end-to-end test sends extraParam on as the request's parameters, so the template
        // code has to be there, as text.
        EXPECT_TRUE((*model->extraParam)["baby_template_code"].is_string()) << model->moduleId;
        EXPECT_TRUE(model->banner.starts_with(standIn->baseURL() + "/banners/")) << model->banner;
        EXPECT_FALSE(model->descript.empty()) << model->moduleId;
    }
}

}  // namespace
