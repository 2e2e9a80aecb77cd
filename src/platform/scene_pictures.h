#pragma once
// The picture files a scene shows by itself: sprites named in the scene file and in the
// templates it instantiates (not those of templates it only refers to, which appear later, nor
// those of objects inactive in the file, which wait to be shown).
#include <string>
#include <vector>

namespace lk {

class Content;
struct SceneData;

// Thread-safe (reads files only). Files that are missing or broken are left out: building the
// scene reports them.
std::vector<std::string> scene_pictures(const Content& content, const SceneData& data);

}  // namespace lk
