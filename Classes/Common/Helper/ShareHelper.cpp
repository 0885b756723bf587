/*
 * Presents the system share sheet and turns its answer into either the caller's completion or a
 * sign-in toast. share wires the sheet's handler to shareDidFinish, which names the target through
 * targetName for both outcomes and words the toast through loginMessage. The anchor view and the
 * completion travel inside that handler.
 */
#include "Classes/Common/Helper/ShareHelper.h"

#include <utility>

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"
#include "platform/ui/Toast.h"

namespace {

bool isTabletIdiom() {
    return foundation::DeviceInfo::current().model() == "iPad";
}

}  // namespace

void ShareHelper::share(ui::ViewController& controller,
                        const std::shared_ptr<ui::View>& sourceView,
                        std::vector<sys::ShareItem> items,
                        Completion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (items.empty()) {
        return;
    }
    auto sheet = ui::make<sys::ActivityViewController>(std::move(items));
    sheet->setExcludedActivityTypes(
        {std::string(sys::ActivityType::message), std::string(sys::ActivityType::openInIBooks)});
    std::weak_ptr<ui::View> weakSource = sourceView;
    sheet->setCompletionWithItemsHandler([weakSource, completion = std::move(completion)](
                                             const std::optional<std::string>& activityType, bool completed) {
        shareDidFinish(activityType, completed, weakSource, completion);
    });
    // An iPad shows the activity sheet as a popover, which needs an anchor, so the source view is
    // set before presenting.
    if (isTabletIdiom()) {
        sheet->setPopoverSourceView(sourceView);
    }
    controller.presentViewController(sheet, true);
}

void ShareHelper::shareDidFinish(const std::optional<std::string>& activityType,
                                 bool completed,
                                 const std::weak_ptr<ui::View>& sourceView,
                                 const Completion& completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (completed) {
        // Callers may pass an empty completion; calling an empty std::function would throw.
        if (completion) {
            completion(activityType ? targetName(*activityType) : std::string());
        }
        return;
    }
    if (!activityType) {
        return;
    }
    const std::string name = targetName(*activityType);
    // The locked pointer keeps the view alive until the toast has been placed on it.
    const auto view = sourceView.lock();
    if (name.empty() || !view) {
        return;
    }
    // The centre is taken in the view's own coordinates: bounds of 200 by 100 starting at zero
    // give the point (100, 50).
    const gfx::Rect bounds = view->bounds();
    ui::Toast::show(*view, loginMessage(name), kLoginToastDuration, gfx::Point{bounds.midX(), bounds.midY()});
}

std::string ShareHelper::targetName(std::string_view activityType) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (activityType == sys::ActivityType::postToFacebook) {
        return "Facebook";
    }
    if (activityType == sys::ActivityType::postToTwitter) {
        return "Twitter";
    }
    if (activityType == sys::ActivityType::postToWeibo) {
        return "Weibo";
    }
    // An unrecognised type is passed through unchanged, so the caller still gets a name to report.
    return std::string(activityType);
}

std::string ShareHelper::loginMessage(std::string_view name) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return "You need to login your " + std::string(name) + " before sharing.";
}
