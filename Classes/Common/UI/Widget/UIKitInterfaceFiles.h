#pragma once

// Registers the UI kit's interface files in the shared registry, so that screens can load them by
// name ("CustomNavView", "LoadFailedView", "RetestTipsView", "ProgressButton", and the contents
// "CardDividerView" and "GenderSelector"). The app calls it once at start-up; calling it again
// replaces the files with the same builders. Each widget also registers its own file on first use.
// Main thread only.
void registerUIKitInterfaceFiles();
