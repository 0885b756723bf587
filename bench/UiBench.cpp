// The UI layer's frame budget: rendering a full window of about 150 views (text, images, gradients,
// rounded masks, a shadow) at scale 3 from scratch and after one view changed, the layout pass of a
// 200-view screen after one constant changed, and hit testing down a deep tree.
//
// Targets on one core: a frame after one change under 8 ms, a full render under 33 ms, a layout
// pass under 1 ms.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/foundation/DeviceInfo.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Make.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace {

using ui::layout::ConstraintMaker;
using ui::layout::LayoutConstraint;

gfx::Font font(const char* name, double size) {
    auto f = gfx::Font::named(name, size);
    return f ? *f : gfx::Font::system(size);
}

// A view backed by a gradient layer, as the app's badges and buttons are.
class GradientView : public ui::View {
public:
    GradientView() : View(makeLayer(), {}) {}

private:
    static std::shared_ptr<ui::Layer> makeLayer() {
        auto layer = ui::GradientLayer::make();
        layer->setColors({gfx::Color::fromRGBValue(0x4558FF), gfx::Color::fromRGBValue(0xBB47FF)});
        layer->setStartPoint({0, 0.5});
        layer->setEndPoint({1, 0.5});
        return layer;
    }
};

// A feed of cards under a bar, all laid out by constraints: per card a rounded, clipped container
// with a shadow holder, an icon image, a title, a two-line subtitle, a gradient badge with a label
// and a button: 9 views a card, 16 cards, plus the bar and the page: about 150 views.
struct FeedScreen {
    static constexpr int kCards = 16;

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> root = ui::make<ui::View>();
    std::vector<std::shared_ptr<ui::Label>> titles;
    std::vector<std::shared_ptr<ui::View>> cards;
    LayoutConstraint barHeight;
    std::size_t views = 0;

    FeedScreen() {
        foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
            facts.screenWidth = 375;
            facts.screenHeight = 812;
            facts.screenScale = 3;
        });
        window = ui::make<ui::Window>();
        window->setRootView(root);
        root->setBackgroundColor(gfx::Color::fromRGBValue(0x2F2881));
        const auto icon = gfx::Image::render({40, 40}, 3, [](gfx::Canvas& c) {
            c.fillEllipse({0, 0, 40, 40}, gfx::Color::fromRGBValue(0xBB47FF));
            c.fillRect({12, 12, 16, 16}, gfx::colors::white);
        });

        auto bar = ui::make<ui::View>();
        bar->setBackgroundColor(gfx::Color::fromRGBValue(0x3532A1));
        root->addSubview(bar);
        bar->makeConstraints([&](ConstraintMaker& make) {
            make.top().left().right().equalTo(*root);
            barHeight = make.height().equalTo(88);
        });
        auto heading = ui::make<ui::Label>();
        heading->setFont(font("GothamRounded-Bold", 18));
        heading->setTextColor(gfx::colors::white);
        heading->setText("Today's readings");
        bar->addSubview(heading);
        heading->makeConstraints([&](ConstraintMaker& make) {
            make.centerX().equalTo(*bar);
            make.bottom().equalTo(*bar).offset(-12);
        });

        ui::View* above = bar.get();
        for (int i = 0; i < kCards; ++i) {
            auto holder = ui::make<ui::View>();
            holder->layer().setShadowOpacity(0.2);
            holder->layer().setShadowRadius(6);
            holder->layer().setShadowOffset({0, 3});
            auto card = ui::make<ui::View>();
            card->setBackgroundColor(gfx::colors::white);
            card->layer().setCornerRadius(12);
            card->setClipsToBounds(true);
            auto image = ui::make<ui::ImageView>(icon);
            auto title = ui::make<ui::Label>();
            title->setFont(font("GothamRounded-Medium", 16));
            title->setText("Reading number " + std::to_string(i + 1));
            auto subtitle = ui::make<ui::Label>();
            subtitle->setFont(font("GothamRounded-Book", 13));
            subtitle->setTextColor(gfx::Color::gray(0.4));
            subtitle->setNumberOfLines(2);
            subtitle->setText(
                "Love, health and wisdom lines traced over the palm, with scores and a reading.");
            auto badge = ui::make<GradientView>();
            badge->layer().setCornerRadius(9);
            badge->setClipsToBounds(true);
            auto badgeText = ui::make<ui::Label>();
            badgeText->setFont(font("GothamRounded-Bold", 11));
            badgeText->setTextColor(gfx::colors::white);
            badgeText->setText("NEW");
            auto button = ui::make<ui::Button>();
            button->setTitle("Open");
            button->setTitleColor(gfx::Color::fromRGBValue(0x4558FF));
            button->layer().setBorderWidth(1);
            button->layer().setBorderColor(gfx::Color::fromRGBValue(0x4558FF));
            button->layer().setCornerRadius(14);

            root->addSubview(holder);
            holder->addSubview(card);
            for (const auto& v :
                 std::vector<std::shared_ptr<ui::View>>{image, title, subtitle, badge, button}) {
                card->addSubview(v);
            }
            badge->addSubview(badgeText);

            holder->makeConstraints([&](ConstraintMaker& make) {
                make.top().equalTo(above->bottom()).offset(12);
                make.left().right().equalTo(*root).insets({0, 16, 0, 16});
                make.height().equalTo(96);
            });
            card->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*holder); });
            image->makeConstraints([&](ConstraintMaker& make) {
                make.left().top().equalTo(*card).offset(12);
                make.size().equalTo(gfx::Size{40, 40});
            });
            title->makeConstraints([&](ConstraintMaker& make) {
                make.left().equalTo(image->right()).offset(12);
                make.top().equalTo(*card).offset(12);
                make.right().lessThanOrEqualTo(badge->left()).offset(-8);
            });
            badge->makeConstraints([&](ConstraintMaker& make) {
                make.right().equalTo(*card).offset(-12);
                make.centerY().equalTo(*title);
                make.height().equalTo(18);
                make.width().equalTo(badgeText->width()).offset(16);
            });
            badgeText->makeConstraints([&](ConstraintMaker& make) { make.center().equalTo(*badge); });
            subtitle->makeConstraints([&](ConstraintMaker& make) {
                make.left().equalTo(title->left());
                make.top().equalTo(title->bottom()).offset(4);
                make.right().equalTo(button->left()).offset(-8);
            });
            button->makeConstraints([&](ConstraintMaker& make) {
                make.right().equalTo(*card).offset(-12);
                make.bottom().equalTo(*card).offset(-12);
                make.size().equalTo(gfx::Size{64, 28});
            });
            titles.push_back(title);
            cards.push_back(card);
            above = holder.get();
        }
        window->layoutIfNeeded();
        views = count(*window) - 1;
    }

    static std::size_t count(const ui::View& v) {
        std::size_t n = 1;
        for (const auto& sub : v.subviews()) {
            n += count(*sub);
        }
        return n;
    }
};

void BM_RenderFullWindowFromScratch(benchmark::State& state) {
    FeedScreen screen;
    for (auto _ : state) {
        auto image = screen.window->renderImage(3);
        benchmark::DoNotOptimize(image);
    }
    state.counters["views"] = static_cast<double>(screen.views);
}
BENCHMARK(BM_RenderFullWindowFromScratch)->Unit(benchmark::kMillisecond);

// The compositor's first frame: every raster made, the whole frame buffer drawn.
void BM_RenderFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<FeedScreen>();
        state.ResumeTiming();
        auto rects = screen->window->renderFrame();
        benchmark::DoNotOptimize(rects);
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RenderFirstFrame)->Unit(benchmark::kMillisecond);

// One label's text changes between frames: its raster is redrawn and only its rectangle composed.
void BM_RenderAfterOneTextChanged(benchmark::State& state) {
    FeedScreen screen;
    screen.window->renderFrame();
    long long pixels = 0;
    int i = 0;
    for (auto _ : state) {
        screen.titles[5]->setText(++i % 2 ? "Reading number 6, opened" : "Reading number 6");
        for (const auto& r : screen.window->renderFrame()) {
            pixels += r.area();
        }
    }
    state.counters["pixels/frame"] =
        benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderAfterOneTextChanged)->Unit(benchmark::kMillisecond);

// One card moves (an animation frame): nothing is redrawn but the rectangles it left and entered.
void BM_RenderAfterOneViewMoved(benchmark::State& state) {
    FeedScreen screen;
    screen.window->renderFrame();
    int i = 0;
    for (auto _ : state) {
        screen.cards[3]->setTransform(gfx::AffineTransform::translation((++i % 2) ? 7.5 : 0, 0));
        auto rects = screen.window->renderFrame();
        benchmark::DoNotOptimize(rects);
    }
}
BENCHMARK(BM_RenderAfterOneViewMoved)->Unit(benchmark::kMillisecond);

// The layout pass of a 200-view screen after one constant changed.
void BM_LayoutPassAfterConstantChanged(benchmark::State& state) {
    FeedScreen screen;
    // Sixteen cards of nine views and the bar give about 150 views; more cards below the fold make
    // it 200.
    std::vector<std::shared_ptr<ui::View>> extra;
    ui::View* above = screen.cards.back()->superview();
    while (FeedScreen::count(*screen.root) - 1 < 200) {
        auto row = ui::make<ui::Label>();
        row->setText("Row");
        screen.root->addSubview(row);
        row->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(above->bottom()).offset(8);
            make.left().equalTo(*screen.root).offset(16);
        });
        above = row.get();
        extra.push_back(row);
    }
    screen.window->layoutIfNeeded();
    int i = 0;
    for (auto _ : state) {
        (void)screen.barHeight.setConstant((++i % 2) ? 100 : 88);
        screen.window->layoutIfNeeded();
    }
    state.counters["views"] = static_cast<double>(FeedScreen::count(*screen.root) - 1);
}
BENCHMARK(BM_LayoutPassAfterConstantChanged)->Unit(benchmark::kMicrosecond);

// Hit testing through 40 nested, turned and offset views with 10 siblings at each level.
void BM_HitTestDeepTree(benchmark::State& state) {
    auto window = ui::make<ui::Window>(gfx::Rect{0, 0, 375, 812});
    ui::View* parent = window.get();
    std::vector<std::shared_ptr<ui::View>> keep;
    for (int depth = 0; depth < 40; ++depth) {
        for (int s = 0; s < 10; ++s) {
            auto sibling = ui::make<ui::View>(gfx::Rect{300, 0, 10, 10});
            parent->addSubview(sibling);
        }
        auto next = ui::make<ui::View>(gfx::Rect{2, 2, 360 - depth * 4.0, 800 - depth * 4.0});
        next->setTransform(gfx::AffineTransform::rotation(0.001));
        parent->insertSubview(next, 0);
        parent = next.get();
    }
    const gfx::Point inside = parent->convertPoint(parent->bounds().center(), nullptr);
    for (auto _ : state) {
        auto hit = window->hitTest(inside, nullptr);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_HitTestDeepTree)->Unit(benchmark::kMicrosecond);

}  // namespace
