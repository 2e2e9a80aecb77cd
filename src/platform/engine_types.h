#pragma once
#include "platform/registry.h"

namespace lk {
// Registers the engine's own components (SpriteRenderer, Rigidbody2D, colliders, Animator,
// Camera, Canvas, RectTransform, Image, Text, Button, Slider, AudioSource).
void register_engine_types(Registry& registry);
}  // namespace lk
