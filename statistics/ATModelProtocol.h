#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "statistics/Forward.h"

// The interface every statistics record implements: protocols 101, 104 and 105 here, 19 and 45
// beside them. A record is one flat JSON object (a common header and its protocol's keys), kept in
// the local event store as its JSON text under its type name and sent by the transport as its
// dictionary.
//
// What each record type also offers, as static members (the store re-creates records through
// ATModelFactory, by type name):
//   static constexpr std::string_view kType;      // "AT104Model": the type's own name
//   static std::shared_ptr<T> modelWithDict(const ATDictionary&);
//   static std::shared_ptr<T> modelWithJsonStr(std::string_view);
//
// Threads: a record is built and changed on one thread at a time. Its const members (getJson,
// getJsonString, mutableCopy) may run on several threads at once; the header keeps the values it
// resolves on first serialisation behind its own lock.
class ATModelProtocol {
public:
    virtual ~ATModelProtocol() = default;
    ATModelProtocol(const ATModelProtocol&) = delete;
    ATModelProtocol& operator=(const ATModelProtocol&) = delete;

    // The record's type name, the store's "type" column: exactly the type's own name.
    [[nodiscard]] virtual std::string getType() const = 0;
    // The record as a dictionary, built now: time-dependent keys ("ct", "at", "vc", "vn") are read at
    // this moment.
    [[nodiscard]] virtual ATDictionary getJson() const = 0;
    // The compact JSON text of getJson (ATJSONWriter); records always serialise.
    [[nodiscard]] std::string getJsonString() const;
    // Appends that text to `out`. By default it writes getJson; a record type may write its members
    // directly (ATJSONObjectWriter), which must give the same bytes.
    virtual void appendJsonText(std::string& out) const;
    // A deep copy with the same field values and fmbdId 0; the copy's header has "pi", "ui", "ai",
    // "sm" and "ch" resolved and fixed.
    [[nodiscard]] virtual std::shared_ptr<ATModelProtocol> mutableCopy() const = 0;

    // The record's row id in the local event store; 0 until the store sets it. Never serialised.
    [[nodiscard]] std::int64_t fmbdId() const { return fmbdId_.load(); }
    void setFmbdId(std::int64_t id) { fmbdId_.store(id); }

protected:
    ATModelProtocol() = default;

private:
    std::atomic<std::int64_t> fmbdId_{0};
};
