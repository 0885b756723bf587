#pragma once

// Design sizes scaled to the device. The screens are drawn for a 375-point-wide screen, and a few
// for a 414-point-wide one; their constants are multiplied by the main screen's width over that
// design width.

inline constexpr double kDesignScreenWidth = 375;
inline constexpr double kWideDesignScreenWidth = 414;

// value / 375 × the main screen's width, truncated toward zero: 10 is 10 on a 375-point screen,
// 11 on a 414-point one, 8 on a 320-point one, and -10 is -11 on a 414-point one. The width is
// read on every call.
[[nodiscard]] int screenScaled(int value);

// The main screen's width / 414, computed once on first use and kept for the process (the screen
// does not change under a running app; a new environment reads it again). The two names
// are the same number: views multiply design constants, fonts and constraint constants by it.
[[nodiscard]] double screenWidthRatio();
[[nodiscard]] double screenWidthScale();
