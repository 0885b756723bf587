#pragma once

#include <functional>

namespace ui {

// The layer system's grouping of changes. Layers here have no implicit animations and every change
// shows on the next frame, so a transaction groups nothing: these calls exist so that code written
// as "change this inside a transaction with implicit animations disabled" reads as it was meant
// and does exactly that. Main thread only.
class Transaction {
public:
    static void begin() { ++depth(); }
    static void commit() {
        if (depth() > 0) {
            --depth();
        }
        if (depth() == 0) {
            disabled() = false;
        }
    }
    static void flush() {}
    static void setDisableActions(bool disable) { disabled() = disable; }
    [[nodiscard]] static bool disableActions() { return disabled(); }
    static void setAnimationDuration(double) {}

    // Runs the changes between begin() and commit() with implicit animations disabled.
    static void withoutActions(const std::function<void()>& changes) {
        begin();
        setDisableActions(true);
        changes();
        commit();
    }

private:
    static int& depth() {
        static int value = 0;
        return value;
    }
    static bool& disabled() {
        static bool value = false;
        return value;
    }
};

}  // namespace ui
