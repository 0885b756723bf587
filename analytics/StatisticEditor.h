#pragma once

#include "statistics/ATUserActionCreator.h"

// One usage event being built. Creating an editor takes the statistics library's shared event builder
// (its operation fields cleared); the caller sets the event's fields through the builder's chainable
// setters and ends with upload104 (an operation event) or upload105 (an ad event):
//
//   StatisticEditor().userAction.operateCode("f000_home_show").object("1").upload104();
//
// Fields left unset are sent empty. The editor adds nothing to the builder; it only names the one
// way every feature starts an event. Main thread, from creation to the upload call, as the builder
// itself requires.
class StatisticEditor {
public:
    StatisticEditor();
    StatisticEditor(const StatisticEditor&) = delete;
    StatisticEditor& operator=(const StatisticEditor&) = delete;

    ATUserActionCreator& userAction;
};
