#pragma once

// Connects the pieces that may not include one another, as the app does at launch: the quick-action
// helper behind the ad code's hook and the splash's hand-back, the rating configuration in the
// configuration holder, the rating logic's reach to the home screen, the ads and the feedback
// screen, the article detail's and the quiz results' rating calls. Safe to call more than once. Main thread
// only.
void installAppConnections();
