#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace photos {

// Gives a first run of the app photos to pick from and faces to find: when the library folder
// holds no picture or video yet, copies the given pictures (PNG or JPEG; others are skipped) into
// it and has the library read them. A library that holds anything is left alone, so a person's
// own photos are never mixed with the seeds. Returns how many were copied. A seed's creation date
// is its EXIF date, else the moment of seeding (seeds of one moment keep their names' order).
// Needs no photo permission. Main thread only.
std::size_t seedLibraryIfEmpty(const std::vector<std::filesystem::path>& pictures);
// The same with every picture of a folder, by name (the bundle's face photos, say).
std::size_t seedLibraryIfEmpty(const std::filesystem::path& folder);

}  // namespace photos
