#pragma once

#include <memory>

#include "Classes/Common/UI/Widget/LoadFailedView.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/layout/LayoutConstraint.h"

// The frame of a list screen whose rows come from the service (the article feed, the quiz list):
// the status-bar padding, the bar with the back button and the title, and the container with the
// loading placeholder and the (hidden) table. The load-failed strip waits in the container above
// the table's top; uncovering it pushes the table down by the strip's height, covering it slides
// the table back up.
//
// The screens keep their own outlets, delegates and load rules; this holds only what their frames
// have in common. Stateless; main thread only.
class RemoteListFrame {
public:
    static constexpr double kFailedViewHeight = LoadFailedView::kHeight;
    static constexpr double kSlideDuration = 0.5;
    static constexpr double kFailDelay = 0.1;

    // The views of the frame as buildFile made them, for the screen to connect under its outlet names.
    struct Views {
        std::shared_ptr<ui::View> root;
        std::shared_ptr<ui::View> padding;
        std::shared_ptr<ui::View> navi;
        std::shared_ptr<ui::Button> backButton;
        std::shared_ptr<ui::Label> titleLabel;
        std::shared_ptr<ui::View> container;
        std::shared_ptr<ui::Label> loadingView;
        std::shared_ptr<ui::TableView> tableView;
        ui::layout::LayoutConstraint paddingHeight;
        ui::layout::LayoutConstraint spaceHeight;
        ui::layout::LayoutConstraint tableViewTop;
    };

    // Makes the frame's views in `file`, the title the localized text of `titleKey`.
    [[nodiscard]] static Views buildFile(ui::InterfaceFileBuilder& file, const char* titleKey);

    // On load: the navigation bar hidden, no space under the bar, the padding as tall as the status bar.
    static void prepare(ui::ViewController& screen,
                        ui::layout::LayoutConstraint& spaceHeight,
                        ui::layout::LayoutConstraint& paddingHeight);
    // Places the strip, full width and kFailedViewHeight high, in `container` just above `table`'s top.
    static void placeFailedView(LoadFailedView& strip, ui::View& container, ui::TableView& table);

    // Shows the failed look and, unless it is uncovered already, slides the table down under the strip.
    static void uncoverFailed(LoadFailedView* strip,
                              ui::layout::LayoutConstraint& tableViewTop,
                              const std::shared_ptr<ui::View>& root);
    // Slides the table back over the strip, when it is down, and stops the strip's spin after.
    static void coverFailed(const std::shared_ptr<LoadFailedView>& strip,
                            ui::layout::LayoutConstraint& tableViewTop,
                            const std::shared_ptr<ui::View>& root);

    // A failed load of the list, heard on any queue. With no network the strip uncovers (`uncover`)
    // after kFailDelay whatever the table shows; after any other failure it uncovers on the main
    // queue only while `listEmpty`, so that a cached list stays in view without it.
    template <class Screen>
    static void scheduleFailed(bool noNetwork,
                               std::weak_ptr<Screen> screen,
                               bool (*listEmpty)(const Screen&),
                               void (Screen::*uncover)()) {
        if (noNetwork) {
            foundation::DispatchQueue::main().asyncAfter(kFailDelay, [screen, uncover] {
                if (const auto self = screen.lock()) {
                    ((*self).*uncover)();
                }
            });
            return;
        }
        foundation::DispatchQueue::main().async([screen, listEmpty, uncover] {
            if (const auto self = screen.lock(); self && listEmpty(*self)) {
                ((*self).*uncover)();
            }
        });
    }

    // Whether the internet can be reached now, as the screens read it before deciding a reply.
    [[nodiscard]] static bool networkReachable();
};
