// Scrolling a long list: a 1,000-row table of self-sizing cells (an icon, a title and a wrapped,
// multi-line text of varying length, all held by constraints) in a full-screen window at scale 3.
// Each iteration is one frame of a fast fling: the offset moves on by 40 points (2,400 points a
// second), rows that come on screen are dequeued, configured and measured, and the window lays
// out and draws what changed. The offset runs down the whole list, and at its end the table
// reloads and starts again at the top, so every row that comes on screen is measured afresh.
// ScrollLayout counts the table's work alone, ScrollFrame adds the drawing.
//
// Target on one core: a scroll frame under 8 ms.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/foundation/DeviceInfo.h"
#include "platform/graphics/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Make.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace {

using ui::layout::ConstraintMaker;

class FeedCell : public ui::TableViewCell {
public:
    explicit FeedCell(std::string identifier) : TableViewCell(std::move(identifier)) {
        icon = ui::make<ui::ImageView>();
        title = ui::make<ui::Label>();
        title->setFont(gfx::Font::system(16, gfx::Font::Weight::semibold));
        body = ui::make<ui::Label>();
        body->setNumberOfLines(0);
        body->setFont(gfx::Font::system(14));
        body->setTextColor(gfx::Color::gray(0.3));
        for (const auto& view :
             {std::static_pointer_cast<ui::View>(icon), std::static_pointer_cast<ui::View>(title),
              std::static_pointer_cast<ui::View>(body)}) {
            contentView()->addSubview(view);
        }
        ui::View& content = *contentView();
        icon->makeConstraints([&](ConstraintMaker& make) {
            make.left().top().equalTo(content).offset(12);
            make.size().equalTo(gfx::Size{40, 40});
            make.bottom().lessThanOrEqualTo(content).offset(-12);
        });
        title->makeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(icon->right()).offset(12);
            make.top().equalTo(content).offset(12);
            make.right().equalTo(content).offset(-12);
        });
        body->makeConstraints([&](ConstraintMaker& make) {
            make.left().right().equalTo(*title);
            make.top().equalTo(title->bottom()).offset(4);
            make.bottom().equalTo(content).offset(-12);
        });
    }
    void prepareForReuse() override {
        TableViewCell::prepareForReuse();
        body->setText({});
    }

    std::shared_ptr<ui::ImageView> icon;
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::Label> body;
};

class Feed final : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr int kRows = 1000;

    Feed() {
        icon = gfx::Image::render({40, 40}, 3, [](gfx::Canvas& c) {
            c.fillEllipse({0, 0, 40, 40}, gfx::Color::fromRGBValue(0xBB47FF));
        });
        const std::string sentence = "A line of text about something worth reading in a long list. ";
        for (int i = 0; i < kRows; ++i) {
            std::string text;
            for (int k = 0; k <= i % 5; ++k) {
                text += sentence;
            }
            bodies.push_back(text + std::to_string(i));
        }
    }

    int numberOfRowsInSection(ui::TableView&, int) override { return kRows; }
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table,
                                                    const ui::IndexPath& path) override {
        auto cell = table.dequeueReusableCell<FeedCell>("feed", path);
        cell->icon->setImage(icon);
        cell->title->setText("Item " + std::to_string(path.row));
        cell->body->setText(bodies[static_cast<std::size_t>(path.row)]);
        ++configured;
        return cell;
    }

    std::optional<gfx::Image> icon;
    std::vector<std::string> bodies;
    long long configured = 0;
};

struct ListScreen {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<Feed> feed = std::make_shared<Feed>();
    double offset = 0;
    double step = 40;

    ListScreen() {
        foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
            facts.screenWidth = 375;
            facts.screenHeight = 812;
            facts.screenScale = 3;
        });
        window = ui::make<ui::Window>();
        table = ui::make<ui::TableView>(window->bounds());
        table->setRowHeight(ui::TableView::automaticDimension);
        table->setEstimatedRowHeight(100);
        table->registerClass<FeedCell>("feed");
        table->setDataSource(feed);
        table->setDelegate(feed);
        window->setRootView(table);
        window->renderFrame();
    }

    // One frame of a fling down the list; at the end the table reloads (forgetting every measured
    // height) and the fling starts again from the top.
    void scroll() {
        const double end = table->contentSize().height - table->bounds().height();
        offset += step;
        if (offset > end) {
            table->reloadData();
            offset = 0;
        }
        table->setContentOffset({0, offset});
    }
};

void BM_ScrollLayout(benchmark::State& state) {
    ListScreen screen;
    const long long before = screen.feed->configured;
    for (auto _ : state) {
        screen.scroll();
        screen.window->layoutIfNeeded();
    }
    state.counters["rows"] = Feed::kRows;
    state.counters["cellsPerFrame"] = benchmark::Counter(
        static_cast<double>(screen.feed->configured - before), benchmark::Counter::kAvgIterations);
    state.counters["rowHeight"] = screen.table->rectForRow({0, 4}).height();
}
BENCHMARK(BM_ScrollLayout)->Unit(benchmark::kMillisecond);

void BM_ScrollFrame(benchmark::State& state) {
    ListScreen screen;
    for (auto _ : state) {
        screen.scroll();
        benchmark::DoNotOptimize(screen.window->renderFrame());
    }
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
