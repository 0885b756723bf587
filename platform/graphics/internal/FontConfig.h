#pragma once

// The app's own fontconfig configuration.
//
// The machine's configuration holds every face installed (Debian's Noto packages alone bring close to
// two thousand), and fontconfig sorts all of them whenever Pango looks for a fallback, so start-up
// would grow with whatever else the machine has. The app draws with a known set: the faces the font
// table maps (Noto Sans and Noto Serif at normal width in every weight, Noto Sans and Serif CJK,
// DejaVu's faces), the colour emoji face, and the regular and bold face of every other Noto family for
// scripts the texts may hold. The private configuration keeps the machine's rules (aliases, the
// "emoji" family, rendering) and font folders, and accepts only those faces. Fonts the app registers
// itself (Font::registerFontFile) are added to it as application fonts and are not filtered.
//
// installPrivateFontConfig() makes it fontconfig's current configuration, once per process; every
// entry point of the graphics library that asks fontconfig or Pango for fonts calls it first.
// ZENTROVA_SYSTEM_FONTCONFIG=1 keeps the machine's configuration (to compare).
namespace gfx::internal {

void installPrivateFontConfig();

// The number of faces the current configuration offers (system set), for tests and benchmarks.
[[nodiscard]] int configuredFaceCount();

}  // namespace gfx::internal
