#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/ShareSheet.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

// The system share sheet for result images and texts, as the quiz, face-ageing, baby-prediction,
// brain-teaser and article screens use it: the sheet leaves out Message and Open in Books, sits
// beside the anchor view on a tablet, and hands the chosen target's name to the caller when the
// share completes; the caller reports it to statistics itself. A chosen share that did not
// complete (a social account that is not signed in) tells the user by a toast instead.
//
// Stateless. The sheet holds the anchor view weakly, so a screen that goes away while its sheet
// is up is not kept; the caller's completion is kept until the sheet finishes. Main thread only;
// the sheet calls back on the main thread.
class ShareHelper {
public:
    ShareHelper() = delete;

    using Completion = std::function<void(const std::string& name)>;

    static constexpr double kLoginToastDuration = 3;

    // Presents the sheet for the items from the screen, animated. An empty list presents nothing.
    static void share(ui::ViewController& controller,
                      const std::shared_ptr<ui::View>& sourceView,
                      std::vector<sys::ShareItem> items,
                      Completion completion);

    // What the sheet's completion does with its answer (activity type or none, completed):
    // - completed: the caller's completion with the target's name ("" without a type);
    // - not completed, no type (closed without a choice): nothing;
    // - not completed with a type: the toast "You need to login your <name> before sharing." on
    //   the anchor view, centred on it, for 3 seconds, in the toasts' shared style (nothing when
    //   the name is empty or the view has gone); the caller's completion is not called.
    static void shareDidFinish(const std::optional<std::string>& activityType,
                               bool completed,
                               const std::weak_ptr<ui::View>& sourceView,
                               const Completion& completion);

    // The target's name: "Facebook", "Twitter" and "Weibo" for the three social posts, the
    // activity type's own identifier text for any other.
    [[nodiscard]] static std::string targetName(std::string_view activityType);
    // The toast text for a target name.
    [[nodiscard]] static std::string loginMessage(std::string_view name);
};
