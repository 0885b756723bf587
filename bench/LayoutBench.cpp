// The constraint layout of a 200-item screen: the first pass (installing every constraint and
// solving) and the passes after one constant changes, which must stay far below a frame's budget.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/ui/layout/ConstraintMaker.h"
#include "platform/ui/layout/Engine.h"
#include "platform/ui/layout/LayoutItem.h"

namespace {

using ui::layout::ConstraintMaker;
using ui::layout::Engine;
using ui::layout::IntrinsicSize;
using ui::layout::LayoutConstraint;
using ui::layout::LayoutItem;

// Times the constraint engine on a made-up screen. BenchItem is the least a layout item can be: a
// parent, a frame and an intrinsic size, all plain stored values. Screen builds the tree of items,
// and its install() gives an engine the constraints and runs the first layout. One benchmark
// repeats that with a new engine each time; the others install once outside the loop and time
// layout() after a changed constant, a changed intrinsic width or no change. The screen is
// declared before the engine throughout, so the items outlive the engine that lays them out.
class BenchItem : public LayoutItem {
public:
    BenchItem(BenchItem* parent, gfx::Rect frame = {}) : parent_(parent), frame_(frame) {}
    LayoutItem* layoutParent() const override { return parent_; }
    gfx::Rect layoutFrame() const override { return frame_; }
    void setLayoutFrame(const gfx::Rect& frame) override { frame_ = frame; }
    IntrinsicSize intrinsicContentSize() const override { return intrinsic; }
    gfx::EdgeInsets safeAreaInsets() const override {
        return parent_ ? gfx::EdgeInsets{} : gfx::EdgeInsets{44, 0, 34, 0};
    }

    IntrinsicSize intrinsic;

private:
    BenchItem* parent_;
    gfx::Rect frame_;
};

// A scrolling list's worth of rows: 20 rows stacked below the safe-area top, each holding an icon,
// a title that takes the room left, two labels and a badge row of five dots: 200 items, about 1,100
// constraints including the intrinsic sizes.
struct Screen {
    static constexpr int kRows = 20;
    static constexpr int kItemsPerRow = 9;

    Screen() : root(nullptr, {0, 0, 375, 812}) {
        for (int r = 0; r < kRows; ++r) {
            rows.push_back(std::make_unique<BenchItem>(&root));
            for (int i = 0; i < kItemsPerRow; ++i) {
                auto item = std::make_unique<BenchItem>(rows.back().get());
                // The icon, item 0, gets its size from constraints instead. The others grow with
                // i, from 27 by 13 at i = 1 to 76 by 20 at i = 8.
                if (i != 0)
                    item->intrinsic = {20.0 + 7 * i, 12.0 + i};
                items.push_back(std::move(item));
            }
        }
    }

    // Every constraint of this screen can hold; a failure here means the benchmark measures nothing.
    bool install(Engine& engine) {
        bool ok = true;
        // Drops the handle to a constraint of the previous engine, which BM_InitialLayout has
        // destroyed by the time it installs again.
        firstRowTop = LayoutConstraint();
        for (int r = 0; r < kRows; ++r) {
            BenchItem& row = *rows[r];
            // The call stands before "&& ok" so that one failed item does not skip the installs
            // after it.
            ok = engine
                     .makeConstraints(row,
                                      [&](ConstraintMaker& make) {
                                          make.left().right().equalTo(root).inset(12);
                                          make.height().equalTo(64);
                                          // Only row 0 hangs from the safe area. Each later row
                                          // hangs from the one above, 64 + 8 = 72 points further
                                          // down, so this one constant moves them all.
                                          if (r == 0)
                                              firstRowTop = make.top().equalTo(root.safeAreaTop()).offset(8);
                                          else
                                              make.top().equalTo(rows[r - 1]->bottom()).offset(8);
                                      })
                     .status.isOk() &&
                 ok;
            // Null only while i is 0, and that branch does not read it.
            BenchItem* previous = nullptr;
            for (int i = 0; i < kItemsPerRow; ++i) {
                BenchItem& item = *items[r * kItemsPerRow + i];
                ok = engine
                         .makeConstraints(
                             item,
                             [&](ConstraintMaker& make) {
                                 if (i == 0) {
                                     make.left().equalTo(row).offset(8);
                                     make.centerY().equalTo(row);
                                     make.size().equalTo(gfx::Size{40, 40});
                                 } else if (i < 4) {
                                     make.left().equalTo(previous->right()).offset(8);
                                     make.top().equalTo(row).offset(4 + 6 * i);
                                     make.right().lessThanOrEqualTo(row).offset(-8);
                                 } else {
                                     make.left().equalTo(previous->right()).offset(2);
                                     make.bottom().equalTo(row).offset(-4);
                                     // Rows are 375 - 24 = 351 wide, so the limit is 70.2, which
                                     // only item 8 with its 76 exceeds. Being below required
                                     // priority, the limit can give way instead of making the
                                     // install fail.
                                     make.width().lessThanOrEqualTo(row).multipliedBy(0.2).priorityHigh();
                                 }
                             })
                         .status.isOk() &&
                     ok;
                previous = &item;
            }
        }
        return ok && engine.layout().isOk();
    }

    // Rows keep a raw pointer to root, so a Screen must stay where it was built. Rows and items
    // sit behind unique_ptr, so their addresses hold as the vectors grow.
    BenchItem root;
    std::vector<std::unique_ptr<BenchItem>> rows;
    std::vector<std::unique_ptr<BenchItem>> items;
    LayoutConstraint firstRowTop;
};

void BM_InitialLayout(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        Engine engine;
        if (!screen.install(engine)) {
            state.SkipWithError("the screen's constraints did not install");
            return;
        }
    }
    state.SetLabel("200 items");
}
BENCHMARK(BM_InitialLayout)->Unit(benchmark::kMillisecond);

void BM_RelayoutAfterOneConstantChange(benchmark::State& state) {
    Screen screen;
    Engine engine;
    if (!screen.install(engine)) {
        state.SkipWithError("the screen's constraints did not install");
        return;
    }
    double offset = 8;
    for (auto _ : state) {
        // The installed value is 8, so every pass sees a real change: 30, 8, 30 and so on, each
        // shifting all the rows by 22 points.
        offset = offset == 8 ? 30 : 8;
        (void)screen.firstRowTop.setConstant(offset);
        benchmark::DoNotOptimize(engine.layout());
    }
    state.counters["constraints"] = static_cast<double>(engine.constraints().size());
}
BENCHMARK(BM_RelayoutAfterOneConstantChange)->Unit(benchmark::kMicrosecond);

void BM_RelayoutAfterIntrinsicSizeChange(benchmark::State& state) {
    Screen screen;
    Engine engine;
    if (!screen.install(engine)) {
        state.SkipWithError("the screen's constraints did not install");
        return;
    }
    BenchItem& title = *screen.items[1];
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        // No call tells the engine of this write, so only layout() itself can pick it up. 27 is
        // the width set at construction, while 400 cannot fit: the title starts at 56 and must end
        // by 343, which leaves 287.
        title.intrinsic.width = wide ? 400.0 : 27.0;
        benchmark::DoNotOptimize(engine.layout());
    }
}
BENCHMARK(BM_RelayoutAfterIntrinsicSizeChange)->Unit(benchmark::kMicrosecond);

void BM_RelayoutWithoutChanges(benchmark::State& state) {
    Screen screen;
    Engine engine;
    if (!screen.install(engine)) {
        state.SkipWithError("the screen's constraints did not install");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.layout());
}
BENCHMARK(BM_RelayoutWithoutChanges)->Unit(benchmark::kMicrosecond);

}  // namespace
