/*
 * Each thread keeps a stack of the sequences it is running, and debug builds compare a checker's
 * binding with that stack. Constructing a ScopedSequence pushes it and destroying it pops it;
 * isRunning() searches the whole stack, while a first check binds to its top. A failed check
 * prints both sides to stderr and aborts.
 */
#include "platform/foundation/SequenceChecker.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/foundation/RunLoop.h"

namespace foundation {

namespace {

// Head of a list linked through outer_, whose nodes are the scope objects themselves. Being per
// thread, it needs no lock.
thread_local ScopedSequence* tInnermost = nullptr;

}  // namespace

ScopedSequence::ScopedSequence(const void* token, const char* label)
    : token_(token), label_(label), outer_(tInnermost) {
    tInnermost = this;
}

ScopedSequence::~ScopedSequence() {
    // Restores what the constructor saw, so scopes must end in reverse order of construction and
    // on the thread that made them.
    tInnermost = outer_;
}

bool ScopedSequence::isRunning(const void* token) {
    for (const ScopedSequence* scope = tInnermost; scope; scope = scope->outer_) {
        if (scope->token_ == token) {
            return true;
        }
    }
    return false;
}

const char* ScopedSequence::innermostLabel() {
    return tInnermost ? tInnermost->label_ : nullptr;
}

#ifndef NDEBUG

namespace {

std::string threadText(std::thread::id id) {
    std::ostringstream text;
    text << id;
    return text.str();
}

// Where the calling thread is, for failure messages.
std::string callerText() {
    std::string text = "thread " + threadText(std::this_thread::get_id());
    if (RunLoop::isMainThread()) {
        text += " (main)";
    }
    if (const char* label = ScopedSequence::innermostLabel()) {
        text += std::string(" in ") + label;
    }
    return text;
}

}  // namespace

SequenceChecker::SequenceChecker(Binding binding) : binding_(binding) {
    if (binding == Binding::MainThread) {
        label_ = "the main thread";
    }
}

SequenceChecker SequenceChecker::forMainThread() {
    return SequenceChecker(Binding::MainThread);
}

bool SequenceChecker::calledOnValidSequence() const {
    // Binding happens inside a const call, so the lock makes two racing first calls agree: one
    // binds, the other is compared with that binding.
    std::lock_guard lock(mutex_);
    switch (binding_) {
        case Binding::Detached:
            if (const ScopedSequence* scope = tInnermost) {
                binding_ = Binding::Sequence;
                sequence_ = scope->token_;
                label_ = scope->label_;
            } else if (RunLoop::isMainThread()) {
                binding_ = Binding::MainThread;
                label_ = "the main thread";
            } else {
                binding_ = Binding::Thread;
                thread_ = std::this_thread::get_id();
                label_ = "thread " + threadText(thread_);
            }
            return true;
        case Binding::MainThread:
            return RunLoop::isMainThread();
        case Binding::Sequence:
            return ScopedSequence::isRunning(sequence_);
        case Binding::Thread:
            return thread_ == std::this_thread::get_id();
    }
    return false;
}

void SequenceChecker::check(const char* where) const {
    if (calledOnValidSequence()) {
        return;
    }
    std::string bound;
    {
        // calledOnValidSequence() has released the mutex by now, so locking again cannot deadlock.
        // The copy lets the printing run unlocked.
        std::lock_guard lock(mutex_);
        bound = label_;
    }
    std::fprintf(stderr, "%s called on the wrong sequence: bound to %s, called on %s\n", where, bound.c_str(),
                 callerText().c_str());
    std::abort();
}

void SequenceChecker::detach() {
    std::lock_guard lock(mutex_);
    binding_ = Binding::Detached;
    sequence_ = nullptr;
    thread_ = {};
    label_.clear();
}

#endif

}  // namespace foundation
