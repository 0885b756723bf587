/*
 * Binds each new editor to the statistics library's one shared builder.
 */
#include "analytics/StatisticEditor.h"

#include "statistics/ATStatisticSdk.h"

StatisticEditor::StatisticEditor() : userAction(ATStatisticSdk::sharedInstance().creator()) {}
