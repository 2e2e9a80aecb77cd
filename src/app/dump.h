#pragma once
// The state dump: the tests' and designers' window into a run (its fields: docs/architecture.md
// §4).
#include <nlohmann/json_fwd.hpp>

namespace lk {

class Engine;

nlohmann::json make_dump(Engine& engine);

}  // namespace lk
