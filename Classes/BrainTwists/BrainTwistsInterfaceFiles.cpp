/*
 * Fills the shared interface file registry with the builders of the three brain-teaser files,
 * which loadFirst needs before it can look one up by name.
 */
#include "Classes/BrainTwists/BrainTwistsInterfaceFiles.h"

#include "Classes/BrainTwists/BrainAlert.h"
#include "Classes/BrainTwists/PowerIntruduceView.h"
#include "Classes/BrainTwists/QuestionAlert.h"
#include "platform/foundation/DispatchQueue.h"

namespace braintwistsfile {

void registerBrainTwistsInterfaceFiles() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& registry = ui::InterfaceFileRegistry::shared();
    // Every loadFirst call comes through here, so later calls must stop before adding the same
    // names again.
    if (registry.contains(BrainAlert::kInterfaceFileName)) {
        return;
    }
    registry.add(QuestionAlert::kInterfaceFileName, QuestionAlert::buildInterfaceFile);
    registry.add(PowerIntruduceView::kInterfaceFileName, PowerIntruduceView::buildInterfaceFile);
    // Last: its presence says the set is complete.
    registry.add(BrainAlert::kInterfaceFileName, BrainAlert::buildInterfaceFile);
}

}  // namespace braintwistsfile
