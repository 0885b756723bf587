// An article page of 3,000 words (the longest the article service sends) laid out at a phone's
// width and drawn: parsing and the first layout, a layout at a new width, drawing one screen of it
// and drawing the whole page as the long screenshot does. The Chinese variant breaks its lines
// between characters.

#include <string>

#include <benchmark/benchmark.h>

#include "platform/graphics/Canvas.h"
#include "platform/web/HtmlDocument.h"

namespace {

constexpr double kWidth = 375;
constexpr double kScreenHeight = 812;

std::string englishArticle() {
    static const char* const kWords[] = {"palm", "lines", "tell",    "a",    "story", "of", "the", "heart",
                                         "and",  "mind",  "reading", "them", "is",    "an", "old", "craft"};
    std::string html =
        "<html><head><style>body{margin:16px;font-size:16px;line-height:1.5;color:#333}"
        "h2{color:#3532a1}</style></head><body><h1>An article of three thousand words</h1>";
    // The count runs on across paragraphs, so they don't all start alike: 60 mod 16 is 12, and the
    // second paragraph opens with "is". It also gives each link its own number: 30, 90, 150 and so
    // on.
    int word = 0;
    for (int section = 0; section < 10; ++section) {
        html += "<h2>Section " + std::to_string(section + 1) + "</h2>";
        for (int paragraph = 0; paragraph < 5; ++paragraph) {
            html += "<p>";
            // 10 sections of 5 paragraphs of 60 words make the 3,000. Words 30 to 33 of each
            // paragraph form one link.
            for (int i = 0; i < 60; ++i, ++word) {
                if (i == 30) {
                    html += "<a href='https://example.com/" + std::to_string(word) + "'>";
                }
                html += kWords[word % 16];
                html += i == 33 ? "</a> " : " ";
            }
            html += "</p>";
        }
        html += "<ul><li>one point</li><li>another point</li></ul>";
    }
    return html + "</body></html>";
}

std::string chineseArticle() {
    std::string html = "<html><body style='margin:16px;font-size:16px'><h1>掌纹的秘密</h1>";
    for (int paragraph = 0; paragraph < 50; ++paragraph) {
        html += "<p>";
        // The three sentences are joined without a space, so each paragraph is one unbroken run of
        // 117 characters.
        for (int i = 0; i < 3; ++i) {
            html += "掌纹是一种有趣的传统文化，心线、头线和生命线各有不同的含义，读懂它们需要耐心。";
        }
        html += "</p>";
    }
    return html + "</body></html>";
}

void BM_ParseAndLayout(benchmark::State& state, const std::string& html) {
    for (auto _ : state) {
        auto document = web::HtmlDocument::make(html);
        document->layout(kWidth, kScreenHeight);
        benchmark::DoNotOptimize(document->contentHeight());
    }
}

void BM_Relayout(benchmark::State& state) {
    auto document = web::HtmlDocument::make(englishArticle());
    document->layout(kWidth);
    bool wide = false;
    for (auto _ : state) {
        // The width flips before each layout, starting at 414 against the 375 laid out above, so
        // no pass repeats the width of the one before.
        wide = !wide;
        document->layout(wide ? 414 : kWidth);
        benchmark::DoNotOptimize(document->contentHeight());
    }
}

void BM_DrawOneScreen(benchmark::State& state) {
    auto document = web::HtmlDocument::make(englishArticle());
    document->layout(kWidth, kScreenHeight);
    gfx::Canvas canvas = gfx::Canvas::create({kWidth, kScreenHeight}, 3);
    const double middle = document->contentHeight() / 2;
    for (auto _ : state) {
        canvas.clear();
        // The origin moves the page up by as much as the visible rectangle starts down it: for a
        // 9,000-point page, 4,500 to 5,312 lands on 0 to 812 of the canvas.
        document->draw(canvas, {0, -middle}, gfx::Rect(0, middle, kWidth, kScreenHeight));
    }
}

void BM_RenderWholePage(benchmark::State& state) {
    auto document = web::HtmlDocument::make(englishArticle());
    document->layout(kWidth, kScreenHeight);
    // Reported beside the time because the cost of a whole-page image depends on how tall the page
    // came out.
    state.counters["height"] = document->contentHeight();
    for (auto _ : state) {
        benchmark::DoNotOptimize(document->renderImage(2));
    }
}

// The macro puts the argument inside the function it registers, so the article is built anew at
// each run of the benchmark, but before the timed loop starts, and the string outlives the call
// that refers to it.
BENCHMARK_CAPTURE(BM_ParseAndLayout, english, englishArticle())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseAndLayout, chinese, chineseArticle())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Relayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawOneScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderWholePage)->Unit(benchmark::kMillisecond);

}  // namespace
