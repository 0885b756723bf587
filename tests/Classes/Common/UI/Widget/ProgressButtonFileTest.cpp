/*
 * Checks how ProgressButton fills itself from a layout file looked up by name in a shared
 * registry. The tests wrap the registered builder to watch the load, load the file again with an
 * existing button as owner, place a button through another file, and swap in a file without
 * outlets. Taps are sent to the plain button inside the content and counted by a delegate, which
 * shows that the action travels from the file's tree to the enclosing ProgressButton.
 */
#include <gtest/gtest.h>

#include "Classes/Common/UI/Widget/ProgressButton.h"
#include "Classes/Common/UI/Widget/UIKitInterfaceFiles.h"
#include "platform/ui/Make.h"
#include "tests/support/ui/UiTestSupport.h"

namespace {

class Taps : public ProgressButtonDelegate {
public:
    void progressButtonDidClick() override { ++clicks; }
    void progressButtonDidFinish() override {}
    void progressButtonRequestDidFinish() override {}
    int clicks = 0;
};

// The tap area of a content tree that the layout file made.
std::shared_ptr<ui::Button> tapArea(const ui::View& root) {
    // Looks at direct children only and returns the first button, or null. Pass it the content
    // root, not the ProgressButton, whose own child is that root.
    for (const auto& view : root.subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
            return button;
        }
    }
    return nullptr;
}

class ProgressButtonFileTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        registerUIKitInterfaceFiles();
    }
    // Some tests replace the button's entry in the shared registry, so it is registered afresh
    // after every test, even one that failed halfway.
    void TearDown() override { ProgressButton::registerInterfaceFile(); }
};

TEST_F(ProgressButtonFileTest, TheButtonTakesItsContentFromTheRegisteredFile) {
    // Wrap the registered file to see the button ask for it, with itself as the owner.
    const auto original = ui::InterfaceFileRegistry::shared().builder(ProgressButton::kInterfaceFileName);
    // Has to be fetched before the add below takes over the same name, or the wrapper would have
    // nothing to forward to.
    ASSERT_TRUE(original);
    int loads = 0;
    ui::Responder* seenOwner = nullptr;
    // The wrapper refers to this test's locals and stays registered until TearDown, so no button
    // may be made after the test body has ended and before then.
    ui::InterfaceFileRegistry::shared().add(ProgressButton::kInterfaceFileName,
                                            [&](ui::InterfaceFileBuilder& file) {
                                                ++loads;
                                                seenOwner = file.owner();
                                                original(file);
                                            });
    auto button = ui::make<ProgressButton>(gfx::Rect(0, 0, 280, 56));
    // Making the button is enough to load the file, and it happens exactly once.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(seenOwner, static_cast<ui::Responder*>(button.get()));
    ASSERT_EQ(button->subviews().size(), 1u);
    ASSERT_TRUE(button->progressL() && button->progressV());
    EXPECT_EQ(button->subviews()[0]->frame(), button->bounds());
    EXPECT_EQ(button->progressV()->frame(), button->bounds());
    EXPECT_TRUE(button->progressL()->isDescendantOfView(button.get()));
}

TEST_F(ProgressButtonFileTest, LoadsByNameWithItsOutletsAndTapAction) {
    ASSERT_TRUE(ui::InterfaceFile::named("ProgressButton"));
    auto button = ui::make<ProgressButton>(gfx::Rect(0, 0, 300, 50));
    auto taps = std::make_shared<Taps>();
    button->setDelegate(taps);

    // The file loaded again with the button as owner: the outlets move to the new content, whose
    // tap area sends onClick to the enclosing button.
    auto result = ui::InterfaceFile::named("ProgressButton")->instantiate(button.get());
    ASSERT_TRUE(result.ok()) << result.error;
    auto root = result.first<ui::View>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->frame(), button->bounds());
    // The button now holds two content trees. The new one must be inside it before the tap,
    // because its action looks for the enclosing button.
    button->addSubview(root);
    // Checked against the new root rather than the button, since outlets still pointing at the
    // first tree would also be descendants of the button.
    EXPECT_TRUE(button->progressL()->isDescendantOfView(root.get()));
    EXPECT_TRUE(button->progressV()->isDescendantOfView(root.get()));
    auto area = tapArea(*root);
    ASSERT_TRUE(area);
    area->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
    EXPECT_EQ(taps->clicks, 1);

    // Without an owner that has the outlets the file says what is missing.
    auto orphan = ui::InterfaceFile::load("ProgressButton");
    EXPECT_FALSE(orphan.ok());
    // Searches for the outlet's name only, so the rest of the message may change freely.
    EXPECT_NE(orphan.error.find("progressL"), std::string::npos) << orphan.error;
}

TEST_F(ProgressButtonFileTest, AButtonPlacedByAnotherFileFillsItsFrame) {
    ui::InterfaceFileRegistry::shared().add("StartPanel", [](ui::InterfaceFileBuilder& file) {
        auto panel = file.make<ui::View>(gfx::Rect(0, 0, 375, 120));
        auto button = file.make<ProgressButton>();
        // The frame is set after the button is made, so the content has to follow it. Its own
        // frame is expected at 0, 0 with the size 335 by 56, because it is measured inside the
        // button and not in the panel.
        button->setFrame({20, 30, 335, 56});
        panel->addSubview(button);
        file.addTopLevelObject(panel);
    });
    auto panel = ui::InterfaceFile::loadFirst<ui::View>("StartPanel");
    // Removed before the first assertion, so a failure cannot leave the entry behind; the panel
    // already built does not need it.
    ui::InterfaceFileRegistry::shared().remove("StartPanel");
    ASSERT_TRUE(panel);
    auto button = std::dynamic_pointer_cast<ProgressButton>(panel->subviews().at(0));
    ASSERT_TRUE(button && button->progressV());
    EXPECT_EQ(button->progressV()->frame(), (gfx::Rect{0, 0, 335, 56}));
    auto taps = std::make_shared<Taps>();
    button->setDelegate(taps);
    tapArea(*button->subviews()[0])->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
    EXPECT_EQ(taps->clicks, 1);
}

TEST_F(ProgressButtonFileTest, WithoutItsFileTheButtonIsEmptyAndHarmless) {
    ui::InterfaceFileRegistry::shared().add(
        ProgressButton::kInterfaceFileName,
        [](ui::InterfaceFileBuilder& file) { file.addTopLevelObject(file.make<ui::View>()); });
    auto button = ui::make<ProgressButton>(gfx::Rect(0, 0, 300, 50));
    EXPECT_FALSE(button->progressL());
    EXPECT_FALSE(button->progressV());
    // Each call now meets null outlets, and the second on the clock lets whatever the animation
    // scheduled run as well. The test passes if nothing crashes and the button ends up not
    // animating.
    button->setType(ProgressType::Progress_Request);
    button->startAnimation();
    time.advance(1);
    button->stopAnimation();
    button->finishProgress();
    EXPECT_FALSE(button->isButtonAnimation());
}

}  // namespace
