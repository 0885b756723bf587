/*
 * Keeps single points in time in the standard user defaults: a save stamps its key with the
 * current seconds and synchronizes at once.
 */
#include "statistics/ATUserDefault.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"

void ATUserDefault::saveDateWithKey(std::string_view key) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.set(key, foundation::nowSeconds());
    defaults.synchronize();
}

double ATUserDefault::readDateWithKey(std::string_view key) {
    return foundation::UserDefaults::standard().doubleForKey(key);
}
