// The home's copy of the baby-similarity templates: each delivery replaces it, and failures reach
// the home's failed-load step.

#include "Classes/Home/HomeBabySimilarModules.h"

#include <gtest/gtest.h>

#include "tests/support/core/SignedServicesTestSupport.h"

namespace {

class HomeBabySimilarModulesTest : public testsupport::SignedServicesTest {
protected:
    void SetUp() override { startStandIn(); }
};

TEST_F(HomeBabySimilarModulesTest, NetworkTemplatesReplaceTheListAndFailuresArePassedOn) {
    struct Case {
        const char* name;
        int status;
        std::size_t templates;
        std::vector<std::pair<int, bool>> failures;
    };
    const Case cases[] = {
        // No cached copy yet: that is a failure from the cache; the network then delivers all eight.
        {"network answers", 200, 8, {{0, true}}},
        {"network fails after a cached copy", 500, 8, {{-99, false}}},
    };
    for (const auto& c : cases) {
        if (c.status != 200) {
            services::ScriptedReply reply;
            reply.status = c.status;
            reply.json = nlohmann::json::object();
            standIn->script("/quillomart/rest/store/module/151561", reply);
        }
        auto modules = HomeBabySimilarModules::make();
        std::vector<std::pair<int, bool>> failures;
        modules->failed = [&](int code, bool fromCache) { failures.emplace_back(code, fromCache); };
        modules->load();
        waitFor([&] {
            return standIn->exchangeCount("/quillomart/rest/store/module/151561") > 0 &&
                   (modules->babySimilarDataSource.size() == c.templates && !failures.empty());
        });
        EXPECT_EQ(modules->babySimilarDataSource.size(), c.templates) << c.name;
        EXPECT_EQ(failures.size(), c.failures.size()) << c.name;
        if (!failures.empty() && !c.failures.empty()) {
            EXPECT_EQ(failures.back().second, c.failures.back().second) << c.name;
        }
        standIn->clearScripts();
        standIn->clearExchanges();
    }
}

}  // namespace
