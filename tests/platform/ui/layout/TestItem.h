/*
 * Gives layout tests an item whose inputs they set directly and whose frame they read back. The
 * LayoutItem queries are answered from stored members, so a change to them shows at the next call,
 * and expectFrameNear compares the resulting frame with the expected one.
 */
#pragma once

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/ui/layout/LayoutItem.h"

namespace ui::layout::testing {

// A minimal layout item: a frame, a parent, and the optional inputs a view would provide.
class TestItem : public LayoutItem {
public:
    explicit TestItem(std::string name, TestItem* parent = nullptr, gfx::Rect frame = {})
        : name_(std::move(name)), parent_(parent), frame_(frame) {}

    [[nodiscard]] LayoutItem* layoutParent() const override { return parent_; }
    [[nodiscard]] gfx::Rect layoutFrame() const override { return frame_; }
    // frameSets counts writes through this method alone; setFrame stores a frame without counting,
    // so a test can place an item by hand.
    void setLayoutFrame(const gfx::Rect& frame) override {
        frame_ = frame;
        ++frameSets;
    }
    [[nodiscard]] IntrinsicSize intrinsicContentSize() const override { return intrinsic; }
    [[nodiscard]] gfx::EdgeInsets safeAreaInsets() const override { return safeInsets; }
    [[nodiscard]] std::string layoutDebugName() const override { return name_; }

    void setFrame(const gfx::Rect& frame) { frame_ = frame; }
    [[nodiscard]] const gfx::Rect& frame() const { return frame_; }

    IntrinsicSize intrinsic;
    gfx::EdgeInsets safeInsets;
    int frameSets = 0;

private:
    std::string name_;
    // Not owned: the parent has to outlive any use made of layoutParent.
    TestItem* parent_;
    gfx::Rect frame_;
};

// Checks the four components separately, so a failure names the one that differs.
inline void expectFrameNear(const gfx::Rect& actual, const gfx::Rect& expected, double tolerance = 1e-6) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << "y";
    EXPECT_NEAR(actual.width(), expected.width(), tolerance) << "width";
    EXPECT_NEAR(actual.height(), expected.height(), tolerance) << "height";
}

// The usual screen: a hand-framed 375 × 812 root.
inline constexpr gfx::Rect kScreen{0, 0, 375, 812};

}  // namespace ui::layout::testing
