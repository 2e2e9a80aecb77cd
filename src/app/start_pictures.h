#pragma once
// The picture files the first scene's own file names (not those of its templates): the window
// decodes the big ones while it opens, before the engine exists.
#include <string>
#include <vector>

namespace lk {

// Files under `root`, else `fallback`; empty when the build list or the scene cannot be read
// (the engine's start then reports that). A hint only: a name the scan gets wrong costs nothing
// but its decoding.
std::vector<std::string> start_pictures(const std::string& root, const std::string& fallback);

}  // namespace lk
