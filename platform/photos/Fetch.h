#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace photos {

namespace detail {
struct LibraryState;
struct AssetRecord;
// What a fetch may see: nothing (no permission), the person's selection (limited) or everything.
enum class Access { none, limited, full };
}  // namespace detail

// The kinds of assets, with the platform's values.
enum class MediaType { unknown = 0, image = 1, video = 2, audio = 3 };

// A comparison of one asset attribute with a number, as fetch options filter by it. The keys are
// "mediaType" and "favorite"; the operators "=", "==" and "!=".
class Predicate {
public:
    // Parses "<key> <operator> %d" with the argument in place of %d; none for anything else.
    [[nodiscard]] static std::optional<Predicate> format(std::string_view format, std::int64_t argument);
    [[nodiscard]] static Predicate mediaType(MediaType type);

    [[nodiscard]] const std::string& key() const { return key_; }
    [[nodiscard]] bool negated() const { return negated_; }
    [[nodiscard]] std::int64_t value() const { return value_; }

private:
    Predicate(std::string key, bool negated, std::int64_t value)
        : key_(std::move(key)), negated_(negated), value_(value) {}
    std::string key_;
    bool negated_ = false;
    std::int64_t value_ = 0;
};

// One sort key of a fetch: "creationDate" or "localIdentifier"; other keys are ignored.
struct SortDescriptor {
    std::string key;
    bool ascending = true;
};

// How a fetch filters and orders. Without sort descriptors assets come oldest first (creation
// date, then file name), the order they were taken.
struct FetchOptions {
    std::vector<SortDescriptor> sortDescriptors;
    std::optional<Predicate> predicate;
    // At most this many objects (0: all).
    std::size_t fetchLimit = 0;
};

// An ordered, immutable list of fetched objects (assets or asset collections).
//
// It remembers the fetch that made it, so a library change can tell what the same fetch gives
// afterwards (PhotoLibraryChange::changeDetails). Copies share the list. Any thread may read one.
template <typename T>
class FetchResult {
public:
    using Query = std::function<std::vector<T>(const detail::LibraryState&, detail::Access)>;

    FetchResult() : objects_(std::make_shared<const std::vector<T>>()) {}
    FetchResult(std::vector<T> objects, std::shared_ptr<const Query> query)
        : objects_(std::make_shared<const std::vector<T>>(std::move(objects))), query_(std::move(query)) {}

    [[nodiscard]] std::size_t count() const { return objects_->size(); }
    [[nodiscard]] bool empty() const { return objects_->empty(); }
    // The object at index; the index must be below count().
    [[nodiscard]] const T& objectAtIndex(std::size_t index) const { return objects_->at(index); }
    [[nodiscard]] const T* firstObject() const { return empty() ? nullptr : &objects_->front(); }
    [[nodiscard]] const T* lastObject() const { return empty() ? nullptr : &objects_->back(); }
    [[nodiscard]] const std::vector<T>& objects() const { return *objects_; }
    void enumerateObjects(const std::function<void(const T&, std::size_t index, bool& stop)>& body) const {
        bool stop = false;
        for (std::size_t i = 0; i < objects_->size() && !stop; ++i) {
            body((*objects_)[i], i, stop);
        }
    }
    [[nodiscard]] auto begin() const { return objects_->begin(); }
    [[nodiscard]] auto end() const { return objects_->end(); }

    // The fetch that made this result, or null for an empty result made by hand.
    [[nodiscard]] const std::shared_ptr<const Query>& query() const { return query_; }

private:
    std::shared_ptr<const std::vector<T>> objects_;
    std::shared_ptr<const Query> query_;
};

}  // namespace photos
