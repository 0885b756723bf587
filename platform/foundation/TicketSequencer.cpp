#include "platform/foundation/TicketSequencer.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/foundation/DispatchQueue.h"

namespace foundation {

struct TicketSequencer::State {
    explicit State(std::string name) : label(std::move(name)), queue(DispatchQueue::makeSerial(label)) {}

    const std::string label;
    const std::shared_ptr<DispatchQueue> queue;
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t next = 0;
    std::uint64_t serving = 0;

    // A blocking unit's ticket and its wait under one lock: on an idle sequencer the turn is
    // there at once, and a second lock per call was a measurable share of a store insert.
    void takeTicketAndWait() {
        std::unique_lock lock(mutex);
        const std::uint64_t ticket = next++;
        changed.wait(lock, [&] { return serving == ticket; });
    }

    void waitFor(std::uint64_t ticket) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return serving == ticket; });
    }

    void passTurn() {
        {
            std::lock_guard lock(mutex);
            ++serving;
        }
        changed.notify_all();
    }
};

TicketSequencer::Turn::Turn(State& state) : state_(state), sequence_(&state, state.label.c_str()) {
    state_.takeTicketAndWait();
}

TicketSequencer::Turn::~Turn() {
    state_.passTurn();
}

TicketSequencer::TicketSequencer(std::string label) : state_(std::make_shared<State>(std::move(label))) {}

TicketSequencer::~TicketSequencer() = default;

void TicketSequencer::post(Unit unit) {
    // The ticket is taken and the unit queued under one lock, so the worker meets the units in
    // ticket order and never waits on a ticket whose unit is behind it in its own queue.
    std::lock_guard lock(state_->mutex);
    const std::uint64_t ticket = state_->next++;
    state_->queue->async([state = state_, ticket, unit = std::move(unit)] {
        state->waitFor(ticket);
        {
            ScopedSequence sequence(state.get(), state->label.c_str());
            unit();
        }
        state->passTurn();
    });
}

bool TicketSequencer::isCurrent() const {
    return ScopedSequence::isRunning(state_.get());
}

const std::string& TicketSequencer::label() const {
    return state_->label;
}

}  // namespace foundation
