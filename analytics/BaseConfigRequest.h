#pragma once

#include <optional>
#include <string>

// One configuration group of the start-up configuration queue. The queue asks each registered group
// for its name while it still needs its value (none once it does not) and fetches every name given
// in one request; evaluating the reply is the group's own business, done when the configuration
// holder hands it the reply. Main thread.
class BaseConfigRequest {
public:
    virtual ~BaseConfigRequest() = default;
    [[nodiscard]] virtual std::optional<std::string> configKey() const = 0;
};
