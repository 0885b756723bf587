#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Make.h"
#include "platform/ui/Responder.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/ui/View.h"
#include "platform/ui/layout/LayoutConstraint.h"

// Interface files: the screens, cells and views that the app's code loads "from the interface file
// named X", with outlets.
//
// An interface file here is a builder in code registered under the file's name. Loading a file
// runs its builder, which makes the objects of the file (views, recognisers, constraints), names
// the top-level objects, and states the connections: an outlet of the file's owner ("File's
// Owner") or of an object of the file, by outlet name, to an object or to a list of objects. Once
// the builder has run, the loader fills the outlets through each target's bindOutlets(), reports
// outlets that the target lacks, and then calls awakeFromNib() on every view the file made, in the
// order they were made. A view's awakeFromNib() may load another file (a view that loads its own
// contents); so may a builder, for a nested file. Main thread only.
namespace ui {

// Passed to the constructor of a view made by an interface file, for classes whose setup differs
// from the one made in code (the platform's "init with coder").
struct FromInterfaceFile {};

// What an outlet can hold.
using OutletValue = std::variant<std::shared_ptr<View>,
                                 std::shared_ptr<GestureRecognizer>,
                                 layout::LayoutConstraint,
                                 std::vector<std::shared_ptr<View>>,
                                 std::vector<layout::LayoutConstraint>>;

// Offers one connection to the outlets a class declares. bindOutlets() calls outlet() for each
// outlet it has; the one whose name matches takes the value when its kind fits.
class OutletBinder {
public:
    OutletBinder(std::string_view name, const OutletValue& value) : name_(name), value_(value) {}

    template <typename T>
    bool outlet(std::string_view name, std::shared_ptr<T>& slot) {
        if (!matches(name)) {
            return false;
        }
        if (auto typed = single<T>()) {
            slot = std::move(typed);
            assigned_ = true;
        }
        return assigned_;
    }
    template <typename T>
    bool outlet(std::string_view name, std::weak_ptr<T>& slot) {
        if (!matches(name)) {
            return false;
        }
        if (auto typed = single<T>()) {
            slot = typed;
            assigned_ = true;
        }
        return assigned_;
    }
    bool outlet(std::string_view name, layout::LayoutConstraint& slot);

    template <typename T>
    bool outletCollection(std::string_view name, std::vector<std::shared_ptr<T>>& slot) {
        if (!matches(name)) {
            return false;
        }
        if (const auto* views = std::get_if<std::vector<std::shared_ptr<View>>>(&value_)) {
            std::vector<std::shared_ptr<T>> typed;
            for (const auto& v : *views) {
                auto t = std::dynamic_pointer_cast<T>(v);
                if (!t) {
                    return false;
                }
                typed.push_back(std::move(t));
            }
            slot = std::move(typed);
            assigned_ = true;
        }
        return assigned_;
    }
    template <typename T>
    bool outletCollection(std::string_view name, std::vector<std::weak_ptr<T>>& slot) {
        std::vector<std::shared_ptr<T>> strong;
        if (!outletCollection(name, strong)) {
            return false;
        }
        slot.assign(strong.begin(), strong.end());
        return true;
    }
    bool outletCollection(std::string_view name, std::vector<layout::LayoutConstraint>& slot);

    [[nodiscard]] bool nameMatched() const { return nameMatched_; }
    [[nodiscard]] bool assigned() const { return assigned_; }

private:
    bool matches(std::string_view name) {
        if (assigned_ || name != name_) {
            return false;
        }
        nameMatched_ = true;
        return true;
    }
    template <typename T>
    std::shared_ptr<T> single() const {
        if (const auto* v = std::get_if<std::shared_ptr<View>>(&value_)) {
            return std::dynamic_pointer_cast<T>(*v);
        }
        if (const auto* g = std::get_if<std::shared_ptr<GestureRecognizer>>(&value_)) {
            return std::dynamic_pointer_cast<T>(*g);
        }
        return nullptr;
    }

    std::string_view name_;
    const OutletValue& value_;
    bool nameMatched_ = false;
    bool assigned_ = false;
};

// A class with outlets lists them here (calling its base class's first).
class OutletHost {
public:
    virtual ~OutletHost() = default;
    virtual void bindOutlets(OutletBinder& binder) = 0;
};

struct InterfaceFileResult {
    std::vector<std::shared_ptr<View>> topLevelObjects;
    // Empty on success; otherwise what went wrong (a missing file, outlets that were not there).
    std::string error;

    [[nodiscard]] bool ok() const { return error.empty(); }
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> first() const {
        return topLevelObjects.empty() ? nullptr : std::dynamic_pointer_cast<T>(topLevelObjects.front());
    }
};

// What a builder works with while it makes one file.
class InterfaceFileBuilder {
public:
    InterfaceFileBuilder(std::string name, Responder* owner) : name_(std::move(name)), owner_(owner) {}

    [[nodiscard]] const std::string& fileName() const { return name_; }
    // The file's owner (may be none).
    [[nodiscard]] Responder* owner() const { return owner_; }
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> ownerAs() const {
        if (!owner_) {
            return nullptr;
        }
        return std::dynamic_pointer_cast<T>(owner_->weak_from_this().lock());
    }

    // Makes an object of the file; views made here receive awakeFromNib once the file is connected.
    template <typename T, typename... Args>
    std::shared_ptr<T> make(Args&&... args) {
        std::shared_ptr<T> object;
        if constexpr (sizeof...(Args) == 0 && std::is_constructible_v<T, FromInterfaceFile>) {
            object = ui::make<T>(FromInterfaceFile{});
        } else {
            object = ui::make<T>(std::forward<Args>(args)...);
        }
        if constexpr (std::is_base_of_v<View, T>) {
            made_.push_back(object);
        }
        return object;
    }
    void addTopLevelObject(std::shared_ptr<View> view) { topLevel_.push_back(std::move(view)); }

    // An outlet of the file's owner.
    void connect(std::string outlet, OutletValue value) {
        connections_.push_back({nullptr, std::move(outlet), std::move(value)});
    }
    // An outlet of an object of the file (the view itself, for a file whose root is its class).
    void connect(const std::shared_ptr<View>& target, std::string outlet, OutletValue value) {
        connections_.push_back({target, std::move(outlet), std::move(value)});
    }

    // Loads another file (a nested one) now; its objects are connected and awake when it returns.
    InterfaceFileResult load(std::string_view name, Responder* owner);

private:
    friend class InterfaceFile;

    struct Connection {
        std::shared_ptr<View> target;  // none: the owner
        std::string outlet;
        OutletValue value;
    };

    std::string name_;
    Responder* owner_;
    std::vector<std::shared_ptr<View>> made_;
    std::vector<std::shared_ptr<View>> topLevel_;
    std::vector<Connection> connections_;
};

using InterfaceFileBuilderFunction = std::function<void(InterfaceFileBuilder&)>;

// The names of the interface files the app can load, each with its builder. One shared registry;
// each feature registers its files when it starts (or on first use).
class InterfaceFileRegistry {
public:
    static InterfaceFileRegistry& shared();

    void add(std::string name, InterfaceFileBuilderFunction builder);
    void remove(std::string_view name);
    [[nodiscard]] bool contains(std::string_view name) const;
    [[nodiscard]] InterfaceFileBuilderFunction builder(std::string_view name) const;

private:
    std::map<std::string, InterfaceFileBuilderFunction, std::less<>> builders_;
};

// Loads interface files by name; a value that names one file can instantiate it again and again
// (the cells of a list).
class InterfaceFile {
public:
    [[nodiscard]] static InterfaceFileResult load(std::string_view name, Responder* owner = nullptr);
    // The file's first top-level object as T; none when the file is missing or its first object
    // is of another class.
    template <typename T>
    [[nodiscard]] static std::shared_ptr<T> loadFirst(std::string_view name, Responder* owner = nullptr) {
        return load(name, owner).template first<T>();
    }

    // The file named after the class (the way views are named after their files).
    template <typename T>
    [[nodiscard]] static std::shared_ptr<T> loadNamedAfterClass(Responder* owner = nullptr) {
        return loadFirst<T>(runtimeClassNameOf<T>(), owner);
    }

    // None when no file of that name is registered.
    [[nodiscard]] static std::optional<InterfaceFile> named(std::string name);
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] InterfaceFileResult instantiate(Responder* owner = nullptr) const {
        return load(name_, owner);
    }

private:
    explicit InterfaceFile(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

}  // namespace ui
