#pragma once
// Reading a whole input file (a scene, a template) into one string, sized from the file first:
// content files are read at start and at each load, where a stream's copies show.
#include <string>

namespace lk {

// The file's whole text; empty when it cannot be opened or read, or holds nothing (callers
// that parse it then report the file as broken).
std::string read_whole_file(const std::string& path);

}  // namespace lk
