#pragma once
// One registration per class: type name, fields, operations, execution order and class-wide
// fields. It serves the content loader, cloning (reference remapping), invocations by name,
// button and animation-event bindings, and the state dump; and the game's speed reader, which
// the engine asks once a frame. Only the JSON declarations come in
// here: the files that read or write content include <nlohmann/json.hpp> themselves.
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/assets.h"
#include "platform/ease.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace lk {

class Behaviour;
class Engine;
class GameObject;
struct TypeInfo;
struct FieldInfo;
class LoadContext;
class DumpContext;

// A template (prefab) reference: the loaded root, living outside every scene.
struct Prefab {
  GameObject* root = nullptr;
  std::string path;
  explicit operator bool() const { return root != nullptr; }
};

enum class ArgKind { None, Int, Float, Bool, String, Object };

struct OpArg {
  ArgKind kind = ArgKind::None;
  int32_t i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  Ref<GameObject> object;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Behaviour&, const OpArg&)> call;
};

// A click or value-change binding. With `target` null the operation is the object's own
// (SetActive), applied to `object`.
struct Binding {
  Ref<GameObject> object;
  Ref<Behaviour> target;
  const OpInfo* op = nullptr;
  OpArg arg;
  bool pass_value = false;  // value-change binding without "arg": the slider's value
};
using Bindings = std::vector<Binding>;
// Value-change bindings of a slider: a binding without "arg" passes the slider's value.
struct ValueBindings {
  std::vector<Binding> list;
};

// Maps template objects and behaviours to their clones while cloning.
struct RemapTable {
  std::unordered_map<const void*, HandleId> map;
};

// How one C++ field type loads from content, dumps and remaps.
struct FieldCodec {
  const char* expected;
  void (*load)(void* field, const nlohmann::json& value, LoadContext& ctx, const std::string& ptr,
               const FieldInfo& info);
  nlohmann::json (*dump)(const void* field, DumpContext& ctx);
  void (*remap)(void* field, const RemapTable& map);  // nullptr for plain values
};

struct FieldInfo {
  std::string name;
  const FieldCodec* codec = nullptr;
  // For component references: whether a behaviour fits the field's class.
  bool (*accepts)(const Behaviour*) = nullptr;
  // Address of the field inside its owner (a Behaviour* or a record, as void*).
  std::function<void*(void*)> address;
  // A deployment setting that the state dump must not show (written as "<set>" when set).
  bool redacted = false;
  // For a string field that names one of a fixed set: the names content may give.
  std::vector<std::string> choices;
};

struct StaticInfo {
  std::string name;
  const FieldCodec* codec = nullptr;
  void* address = nullptr;
  std::function<void()> reset;  // back to the class default
};

struct RecordInfo {
  std::string name;
  std::vector<FieldInfo> fields;
  const FieldInfo* find_field(std::string_view n) const;
};

struct TypeInfo {
  std::string name;
  uint32_t id = 0;
  int execution_order = 0;
  bool engine_component = false;
  // Whether the class overrides the per-frame and per-step hooks (the loops skip the others).
  bool updates = true;
  bool fixed_updates = true;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  std::vector<StaticInfo> statics;
  std::function<std::unique_ptr<Behaviour>()> create;
  std::function<std::unique_ptr<Behaviour>(const Behaviour&)> copy;

  const OpInfo* find_op(std::string_view n) const;
  const FieldInfo* find_field(std::string_view n) const;
};

template <class T>
struct TypeTag {
  static inline const TypeInfo* info = nullptr;
};
template <class R>
struct RecordTag {
  static inline const RecordInfo* info = nullptr;
};

template <class M>
const FieldCodec* codec_for();
template <class M>
struct RefTarget;

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class B>
  requires std::is_base_of_v<B, T> TypeBuilder& field(std::string name, M B::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.codec = codec_for<M>();
    f.accepts = RefTarget<M>::accepts();
    f.address = [member](void* owner) -> void* {
      return &(static_cast<T*>(static_cast<Behaviour*>(owner))->*member);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class M>
  TypeBuilder& static_field(std::string name, M* address) {
    StaticInfo s;
    s.name = info_.name + "." + name;
    s.codec = codec_for<M>();
    s.address = address;
    s.reset = [address, initial = *address] { *address = initial; };
    info_.statics.push_back(std::move(s));
    return *this;
  }

  TypeBuilder& op(std::string name, void (T::*fn)()) {
    return add_op(std::move(name), ArgKind::None,
                  [fn](Behaviour& b, const OpArg&) { (static_cast<T&>(b).*fn)(); });
  }
  TypeBuilder& op(std::string name, void (T::*fn)(int)) {
    return add_op(std::move(name), ArgKind::Int,
                  [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(a.i); });
  }
  TypeBuilder& op(std::string name, void (T::*fn)(float)) {
    return add_op(std::move(name), ArgKind::Float,
                  [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(a.f); });
  }
  TypeBuilder& op(std::string name, void (T::*fn)(bool)) {
    return add_op(std::move(name), ArgKind::Bool,
                  [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(a.b); });
  }
  TypeBuilder& op(std::string name, void (T::*fn)(const std::string&)) {
    return add_op(std::move(name), ArgKind::String,
                  [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(a.s); });
  }
  TypeBuilder& op(std::string name, void (T::*fn)(GameObject*)) {
    return add_op(std::move(name), ArgKind::Object,
                  [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(a.object.get()); });
  }

  // The field last added holds a deployment setting: the dump never shows its value.
  TypeBuilder& redacted() {
    info_.fields.back().redacted = true;
    return *this;
  }

  // The field last added takes one of these names and no other.
  TypeBuilder& choices(std::vector<std::string> names) {
    info_.fields.back().choices = std::move(names);
    return *this;
  }

  TypeBuilder& order(int execution_order) {
    info_.execution_order = execution_order;
    return *this;
  }

 private:
  TypeBuilder& add_op(std::string name, ArgKind arg,
                      std::function<void(Behaviour&, const OpArg&)> call) {
    info_.ops.push_back({std::move(name), arg, std::move(call)});
    return *this;
  }
  TypeInfo& info_;
};

template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordInfo& info) : info_(info) {}
  template <class M>
  RecordBuilder& field(std::string name, M R::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.codec = codec_for<M>();
    f.address = [member](void* owner) -> void* { return &(static_cast<R*>(owner)->*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

 private:
  RecordInfo& info_;
};

class Registry {
 public:
  template <class T>
  TypeBuilder<T> add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->id = static_cast<uint32_t>(types_.size());
    info->create = [] { return std::unique_ptr<Behaviour>(new T()); };
    info->copy = [](const Behaviour& b) {
      return std::unique_ptr<Behaviour>(new T(static_cast<const T&>(b)));
    };
    info->updates = !std::is_same_v<decltype(&T::on_update), void (Behaviour::*)()>;
    info->fixed_updates = !std::is_same_v<decltype(&T::on_fixed_update), void (Behaviour::*)()>;
    TypeTag<T>::info = info.get();
    TypeInfo& ref = *info;
    by_name_[ref.name] = info.get();
    types_.push_back(std::move(info));
    return TypeBuilder<T>(ref);
  }

  template <class R>
  RecordBuilder<R> add_record(std::string name) {
    auto info = std::make_unique<RecordInfo>();
    info->name = std::move(name);
    RecordTag<R>::info = info.get();
    RecordInfo& ref = *info;
    records_.push_back(std::move(info));
    return RecordBuilder<R>(ref);
  }

  const TypeInfo* find(std::string_view name) const;
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }
  void reset_statics() const;

  // The game speed N that holds for the coming frame (a window shows one picture every N game
  // frames); none reads 1.
  using SpeedReader = int32_t (*)(Engine&);
  void set_speed_reader(SpeedReader reader) { speed_reader_ = reader; }
  SpeedReader speed_reader() const { return speed_reader_; }

 private:
  SpeedReader speed_reader_ = nullptr;
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::vector<std::unique_ptr<RecordInfo>> records_;
  std::unordered_map<std::string, const TypeInfo*> by_name_;
};

template <class T>
const TypeInfo* type_of() {
  return TypeTag<T>::info;
}

// The one operation every object has for bindings: SetActive(bool).
const OpInfo& set_active_op();

}  // namespace lk

#include "platform/registry_codecs.h"
