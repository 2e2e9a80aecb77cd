#pragma once
// What field codecs need from the content loader and the state dump.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/assets.h"

namespace lk {

class Behaviour;
class GameObject;
struct TypeInfo;
struct Prefab;
struct Binding;

class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual const std::string& file() const = 0;
  // Runs once every object of the file exists (references may point forward).
  virtual void defer(std::function<void()> fn) = 0;
  virtual GameObject* resolve_object(const nlohmann::json& ref, const std::string& ptr) = 0;
  virtual Behaviour* resolve_component(const nlohmann::json& ref, const std::string& ptr,
                                       const TypeInfo* must_be) = 0;
  virtual Prefab resolve_prefab(const nlohmann::json& ref, const std::string& ptr) = 0;
  virtual const SpriteAsset* resolve_sprite(const nlohmann::json& ref, const std::string& ptr) = 0;
  virtual const ClipAsset* resolve_clip(const nlohmann::json& ref, const std::string& ptr) = 0;
  virtual const FontAsset* resolve_font(const nlohmann::json& ref, const std::string& ptr) = 0;
  virtual Controller resolve_controller(const nlohmann::json& ref, const std::string& ptr) = 0;
  virtual Binding resolve_binding(const nlohmann::json& value, const std::string& ptr,
                                  bool value_change) = 0;
};

class DumpContext {
 public:
  virtual ~DumpContext() = default;
  virtual nlohmann::json object_ref(const GameObject* object) = 0;  // null when absent
};

}  // namespace lk
