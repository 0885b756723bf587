/*
 * Builds the objects of a named interface file by running a builder function registered under that
 * name, then connects their outlets. InterfaceFile::load() looks up the builder, runs it to the
 * end, offers each recorded connection to its host through an OutletBinder, and only then wakes
 * the views. Builders must therefore be registered before a load. Connection errors are gathered
 * into one message and do not stop the load.
 */
#include "platform/ui/InterfaceFile.h"

#include "platform/foundation/DispatchQueue.h"

namespace ui {

bool OutletBinder::outlet(std::string_view name, layout::LayoutConstraint& slot) {
    if (!matches(name)) {
        return false;
    }
    // A value of another type leaves the slot as it was and the binder unassigned, which load()
    // reports as the wrong kind of object.
    if (const auto* c = std::get_if<layout::LayoutConstraint>(&value_)) {
        slot = *c;
        assigned_ = true;
    }
    return assigned_;
}

bool OutletBinder::outletCollection(std::string_view name, std::vector<layout::LayoutConstraint>& slot) {
    if (!matches(name)) {
        return false;
    }
    if (const auto* list = std::get_if<std::vector<layout::LayoutConstraint>>(&value_)) {
        slot = *list;
        assigned_ = true;
    }
    return assigned_;
}

InterfaceFileResult InterfaceFileBuilder::load(std::string_view name, Responder* owner) {
    return InterfaceFile::load(name, owner);
}

InterfaceFileRegistry& InterfaceFileRegistry::shared() {
    static InterfaceFileRegistry registry;
    return registry;
}

void InterfaceFileRegistry::add(std::string name, InterfaceFileBuilderFunction builder) {
    // Adding a name a second time replaces the earlier builder.
    builders_[std::move(name)] = std::move(builder);
}

void InterfaceFileRegistry::remove(std::string_view name) {
    if (auto it = builders_.find(name); it != builders_.end()) {
        builders_.erase(it);
    }
}

bool InterfaceFileRegistry::contains(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

InterfaceFileBuilderFunction InterfaceFileRegistry::builder(std::string_view name) const {
    auto it = builders_.find(name);
    // An empty function stands for an unknown name. A found one is returned as a copy, so it stays
    // usable if its entry is replaced or removed while it runs.
    return it == builders_.end() ? InterfaceFileBuilderFunction{} : it->second;
}

std::optional<InterfaceFile> InterfaceFile::named(std::string name) {
    if (!InterfaceFileRegistry::shared().contains(name)) {
        return std::nullopt;
    }
    return InterfaceFile(std::move(name));
}

InterfaceFileResult InterfaceFile::load(std::string_view name, Responder* owner) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    InterfaceFileResult result;
    auto builder = InterfaceFileRegistry::shared().builder(name);
    if (!builder) {
        result.error = "no interface file named \"" + std::string(name) + "\"";
        return result;
    }
    // The owner stays alive while its file connects to it.
    std::shared_ptr<Responder> keepOwner = owner ? owner->weak_from_this().lock() : nullptr;
    InterfaceFileBuilder file{std::string(name), owner};
    builder(file);

    std::string errors;
    // Joins messages with "; ", so two failures read "first; second" and the first has no
    // separator before it.
    const auto addError = [&errors](std::string text) { errors += errors.empty() ? text : "; " + text; };
    for (const auto& c : file.connections_) {
        OutletHost* host = nullptr;
        std::string targetName;
        if (c.target) {
            host = dynamic_cast<OutletHost*>(c.target.get());
            targetName = c.target->layoutDebugName();
        } else {
            // A null owner gives a null host here as well, so a connection to an absent owner
            // becomes an error message, not a crash.
            host = dynamic_cast<OutletHost*>(owner);
            targetName = "the file's owner";
        }
        if (!host) {
            addError(targetName + " has no outlets (for \"" + c.outlet + "\")");
            continue;
        }
        // Each connection gets its own binder, so the name and assignment flags checked below
        // belong to this outlet alone.
        OutletBinder binder(c.outlet, c.value);
        host->bindOutlets(binder);
        if (!binder.nameMatched()) {
            addError(targetName + " has no outlet \"" + c.outlet + "\"");
        } else if (!binder.assigned()) {
            addError("outlet \"" + c.outlet + "\" of " + targetName + " takes another kind of object");
        }
    }
    // Runs after the whole connection loop, so awakeFromNib() can use outlets that were connected,
    // including those to views made later in the file. It also runs when some connections failed.
    for (const auto& view : file.made_) {
        view->awakeFromNib();
    }
    // Handed over even when there are errors, so a caller can receive both objects and an error
    // text.
    result.topLevelObjects = std::move(file.topLevel_);
    if (!errors.empty()) {
        result.error = "interface file \"" + std::string(name) + "\": " + errors;
    }
    return result;
}

}  // namespace ui
