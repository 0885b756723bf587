#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/SequenceChecker.h"

namespace foundation {

class DispatchQueue;

// Units of work that run one at a time, in the order they were handed in, without making a caller
// that waits for its unit hop to another thread.
//
// Each unit takes a ticket when it is handed in and runs once every earlier ticket is done. A
// posted unit runs on the sequencer's own serial queue. A blocking unit (runSync) runs on the
// calling thread itself when its turn comes: that thread would only sleep while a worker ran it,
// and sparing the two hand-overs is what keeps a blocking store call as fast as a direct one. Every
// unit sees all earlier units' work (the turn passes under a lock), so state touched only by units
// needs no lock of its own. Units are one sequence: a SequenceChecker bound inside one unit accepts
// every later unit, whichever thread runs it.
//
// A blocking call from inside one of the sequencer's own units would wait for itself; runSync
// refuses it, returning false without running the unit. Posted units keep the sequencer's state
// alive, so they still run, in order, after the sequencer is destroyed; what they capture is theirs
// to keep alive. Every member may be called from any thread.
class TicketSequencer {
public:
    using Unit = std::function<void()>;

    explicit TicketSequencer(std::string label);
    ~TicketSequencer();
    TicketSequencer(const TicketSequencer&) = delete;
    TicketSequencer& operator=(const TicketSequencer&) = delete;

    // Hands the unit to the sequencer's queue; returns at once.
    void post(Unit unit);

    // Waits for the unit's turn, runs it on the calling thread and returns true; false, without
    // running it, when called from inside one of this sequencer's units.
    template <typename Work>
    bool runSync(Work&& work) {
        if (isCurrent()) {
            return false;
        }
        Turn turn(*state_);
        work();
        return true;
    }

    // Whether the calling thread is running one of this sequencer's units, at any depth.
    [[nodiscard]] bool isCurrent() const;
    [[nodiscard]] const std::string& label() const;

private:
    struct State;

    // Holds one ticket's turn for its lifetime: waits for it on construction, passes it on when
    // destroyed.
    class Turn {
    public:
        explicit Turn(State& state);
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        State& state_;
        ScopedSequence sequence_;
    };

    std::shared_ptr<State> state_;
};

}  // namespace foundation
