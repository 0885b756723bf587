#pragma once

#include <mutex>
#include <string>
#include <thread>

namespace foundation {

// Marks the calling thread, for the object's lifetime, as running a unit of work of one sequence:
// work that runs one unit at a time, in order, though not always on the same thread (a serial
// queue's tasks, a TicketSequencer's units). Sequences nest: a sequencer's unit run inline on the
// main thread is on the main thread's sequence and on the sequencer's at once. `token` identifies
// the sequence; `label` names it in failure messages and must outlive the scope.
class ScopedSequence {
public:
    ScopedSequence(const void* token, const char* label);
    ~ScopedSequence();
    ScopedSequence(const ScopedSequence&) = delete;
    ScopedSequence& operator=(const ScopedSequence&) = delete;

    // Whether the calling thread is running a unit of `token`'s sequence, at any depth.
    [[nodiscard]] static bool isRunning(const void* token);
    // The label of the innermost sequence the calling thread runs, or nullptr.
    [[nodiscard]] static const char* innermostLabel();

private:
    friend class SequenceChecker;
    const void* token_;
    const char* label_;
    ScopedSequence* outer_;
};

#ifndef NDEBUG

// Checks in debug builds that an object that is not thread-safe is used from one sequence only,
// the way Chromium's SEQUENCE_CHECKER does. A checker binds to the sequence of the first call that
// checks it (the innermost sequence the thread runs, else the main thread, else the thread
// itself), or to the main thread when made with forMainThread(). A failed check aborts with the
// function, the sequence it is bound to and the calling thread.
//
// The object that keeps a checker as a member checks it at the entry of the methods its header
// restricts. An object made on one thread and handed to another calls detach() when it is handed
// over; a copy starts detached, and assigning to an object keeps its own binding. Thread-safe.
// Release builds compile it to an empty class (hold it [[no_unique_address]]) whose checks pass.
class SequenceChecker {
public:
    SequenceChecker() = default;
    [[nodiscard]] static SequenceChecker forMainThread();
    SequenceChecker(const SequenceChecker&) {}
    SequenceChecker& operator=(const SequenceChecker&) { return *this; }

    // Binds to the calling sequence when detached; then whether the caller is on the bound one.
    [[nodiscard]] bool calledOnValidSequence() const;
    // Aborts, naming `where`, when calledOnValidSequence() is false.
    void check(const char* where) const;
    // Forgets the binding; the next check binds again.
    void detach();

private:
    enum class Binding { Detached, MainThread, Sequence, Thread };
    explicit SequenceChecker(Binding binding);

    mutable std::mutex mutex_;
    mutable Binding binding_ = Binding::Detached;
    mutable const void* sequence_ = nullptr;
    mutable std::thread::id thread_;
    mutable std::string label_;
};

#else

class SequenceChecker {
public:
    [[nodiscard]] static SequenceChecker forMainThread() { return {}; }
    [[nodiscard]] bool calledOnValidSequence() const { return true; }
    void check(const char*) const {}
    void detach() {}
};

#endif

}  // namespace foundation

#ifdef NDEBUG
#define ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(checker) ((void)0)
#define ZENTROVA_DETACH_FROM_SEQUENCE(checker) ((void)0)
#else
#define ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(checker) (checker).check(__PRETTY_FUNCTION__)
#define ZENTROVA_DETACH_FROM_SEQUENCE(checker) (checker).detach()
#endif
