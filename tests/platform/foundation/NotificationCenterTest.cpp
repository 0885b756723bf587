#include "platform/foundation/NotificationCenter.h"

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using foundation::Notification;
using foundation::NotificationCenter;
using foundation::ObserverToken;

namespace {

TEST(NotificationCenter, DeliversByNameWithObjectAndUserInfo) {
    NotificationCenter center;
    std::vector<Notification> received;
    auto token = center.addObserver("changed", [&](const Notification& n) { received.push_back(n); });

    int sender = 0;
    center.post("changed", &sender, {{"models", 3}});
    center.post("other");

    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].name, "changed");
    EXPECT_EQ(received[0].object, &sender);
    EXPECT_EQ(received[0].userInfo["models"], 3);
}

TEST(NotificationCenter, SenderFilterAndEmptyNameMatchAsDocumented) {
    NotificationCenter center;
    int a = 0;
    int b = 0;
    std::vector<std::string> log;
    auto fromA = center.addObserver(
        "n", [&](const Notification&) { log.push_back("fromA"); }, &a);
    auto anySender = center.addObserver("n", [&](const Notification&) { log.push_back("any"); });
    auto everything = center.addObserver("", [&](const Notification& n) { log.push_back("all:" + n.name); });

    center.post("n", &a);
    center.post("n", &b);
    center.post("m");

    EXPECT_EQ(log, (std::vector<std::string>{"fromA", "any", "all:n", "any", "all:n", "all:m"}));
}

TEST(NotificationCenter, DestroyingOrMovingTheTokenControlsRegistration) {
    NotificationCenter center;
    int calls = 0;
    std::optional<ObserverToken> token = center.addObserver("n", [&](const Notification&) { ++calls; });
    center.post("n");

    ObserverToken moved = std::move(*token);
    token.reset();  // the moved-from token owns nothing any more
    EXPECT_TRUE(moved.isRegistered());
    center.post("n");

    moved.reset();
    EXPECT_FALSE(moved.isRegistered());
    center.post("n");
    EXPECT_EQ(calls, 2);
}

TEST(NotificationCenter, ObserversRemovedDuringDeliveryAreNotCalledAndAddedOnesWaitForTheNextPost) {
    NotificationCenter center;
    std::vector<std::string> log;
    std::optional<ObserverToken> second;
    std::optional<ObserverToken> late;
    auto first = center.addObserver("n", [&](const Notification&) {
        log.push_back("first");
        second.reset();  // removes the observer after this one
        if (!late) {
            late = center.addObserver("n", [&](const Notification&) { log.push_back("late"); });
        }
    });
    second = center.addObserver("n", [&](const Notification&) { log.push_back("second"); });

    center.post("n");
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));

    center.post("n");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(NotificationCenter, AnObserverMayRemoveItselfAndPostFromItsHandler) {
    NotificationCenter center;
    int outer = 0;
    int inner = 0;
    std::optional<ObserverToken> self;
    self = center.addObserver("outer", [&](const Notification&) {
        ++outer;
        self.reset();
        center.post("inner");
    });
    auto innerToken = center.addObserver("inner", [&](const Notification&) { ++inner; });

    center.post("outer");
    center.post("outer");
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
}

TEST(NotificationCenter, TokenOutlivingItsCenterIsHarmless) {
    ObserverToken token;
    {
        NotificationCenter center;
        token = center.addObserver("n", [](const Notification&) {});
        EXPECT_TRUE(token.isRegistered());
    }
    EXPECT_FALSE(token.isRegistered());
    token.reset();
}

TEST(NotificationCenter, RegistrationAndPostingFromSeveralThreads) {
    NotificationCenter center;
    std::atomic<int> calls{0};
    auto counter = center.addObserver("tick", [&](const Notification&) { ++calls; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                auto transient = center.addObserver("tick", [](const Notification&) {});
                center.post("tick");
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(calls.load(), 800);
}

TEST(NotificationCenter, ApplicationNotificationNamesAreThePlatformTexts) {
    EXPECT_EQ(foundation::UIApplicationDidBecomeActiveNotification,
              "UIApplicationDidBecomeActiveNotification");
    EXPECT_EQ(foundation::UIApplicationDidEnterBackgroundNotification,
              "UIApplicationDidEnterBackgroundNotification");
    EXPECT_EQ(foundation::UIApplicationWillEnterForegroundNotification,
              "UIApplicationWillEnterForegroundNotification");
    EXPECT_EQ(foundation::UIApplicationWillResignActiveNotification,
              "UIApplicationWillResignActiveNotification");
    EXPECT_EQ(foundation::UIApplicationWillTerminateNotification, "UIApplicationWillTerminateNotification");
    EXPECT_EQ(foundation::UIApplicationDidFinishLaunchingNotification,
              "UIApplicationDidFinishLaunchingNotification");
}

}  // namespace
