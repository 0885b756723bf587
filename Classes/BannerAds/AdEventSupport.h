#pragma once

#include <string>

// What the full-screen ad events share: the "object" of their protocol-104 events (the tracking
// status the app stored, on systems from 14 on; empty before), and the elapsed text of a fill or a
// show (whole seconds since the start plus one, rounded: 0.4 s reports "1").
[[nodiscard]] std::string adEventObject();
[[nodiscard]] std::string adElapsedText(double startTime);
// "cn"/"CN", "br"/"BR".
[[nodiscard]] bool adCountryIsChina();
[[nodiscard]] bool adCountryIsBrazil();
// Whether the system version is one of the four on which Pangle serves both attempts.
[[nodiscard]] bool adSystemPrefersPangle();
