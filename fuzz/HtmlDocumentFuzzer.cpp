// HTML pages as the web view gets them: parsed, laid out at a phone's width and a narrow one, probed
// for links and fragments, and drawn. Nothing may crash, and a laid-out page is at least as wide as
// its layout.

#include <algorithm>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/graphics/Color.h"
#include "platform/web/HtmlDocument.h"

namespace {

// Pages taller than this are laid out and probed but not drawn, to keep each run fast.
constexpr double kLargestDrawnArea = 375.0 * 4000.0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = web::HtmlDocument::make(std::string(fuzzsupport::textOf(data, size)),
                                                  "https://fuzz.example/dir/page.html");
    (void)document->title();
    (void)document->imageURLs();
    for (const double width : {120.0, 375.0}) {
        document->layout(width, 812);
        const gfx::Size content = document->contentSize();
        FUZZ_CHECK(content.width >= width && content.height >= 0);
        for (double y = 0; y < std::min(content.height, 600.0); y += 37) {
            for (double x = 0; x < width; x += 41) {
                (void)document->linkAt({x, y});
            }
        }
    }
    (void)document->frameOfFragment("top");
    (void)document->frameOfElement("p > a");
    (void)document->frameOfElement("#main");
    const gfx::Size content = document->contentSize();
    if (content.width * content.height <= kLargestDrawnArea) {
        (void)document->renderImage(1, gfx::colors::white);
    }
    return 0;
}
