#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ViewController.h"

// Shortcuts that build and send a usage event in one call, and a few app-wide helpers. Main thread,
// like the event builder.

// A protocol-104 event: operate code, object ("1" when `object` is empty), enter, tab, position,
// associate and remark, set in that order.
void logOperationEvent(std::string_view operateCode,
                       std::string_view enter = {},
                       std::string_view tab = {},
                       std::string_view position = {},
                       std::string_view associate = {},
                       std::string_view remark = {},
                       std::string_view object = {});

// A protocol-105 (ad) event: the ad position, the sub-position by index through the table "1", "4",
// "8", "9" (empty for any other index), then the five ad texts.
void logAdPositionEvent(std::string_view advPosition,
                        std::size_t subAdvPositionIndex,
                        std::string_view ac = {},
                        std::string_view se = {},
                        std::string_view sr = {},
                        std::string_view sa = {},
                        std::string_view pt = {});

// The sub-position text of an index of the table above; empty out of range.
[[nodiscard]] std::string_view subAdvPositionText(std::size_t index);

// A type's name without its namespaces ("HomeCell" for a class HomeCell), used as reuse identifiers
// and keys.
[[nodiscard]] std::string typeNameOf(const std::type_info& type);
template <typename T>
[[nodiscard]] std::string typeNameOfClass() {
    return typeNameOf(typeid(T));
}
// The dynamic type of an object.
template <typename T>
[[nodiscard]] std::string typeNameOfInstance(const T& object) {
    return typeNameOf(typeid(object));
}

// The controller the user sees, as the usage events name it: from the key window when its level is
// normal, else the first window of normal level among the application's windows, follows presented
// controllers first, then a tab-bar controller's selected one and a navigation controller's visible
// one, until none applies. None (with the log "🌶： 找不到顶层控制器") without such a window or a
// root controller. ViewControllerExtension::topViewController (Extensions) is the other walk: a container's
// child before what it presents, for the screens that present from it. The two stay apart on purpose; a
// change to either order is a change to what its callers see.
[[nodiscard]] std::shared_ptr<ui::ViewController> topViewController();

// The default notification centre, by name. The observer stays registered while the token lives.
[[nodiscard]] foundation::ObserverToken addNotificationObserver(std::string_view name,
                                                                foundation::NotificationHandler handler,
                                                                const void* object = nullptr);
void postNotification(std::string_view name, const void* object = nullptr);
