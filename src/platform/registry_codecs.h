/*
 * Chooses at compile time the FieldCodec that loads, dumps and remaps a given C++ field type. The
 * builders in registry.h call codec_for<M>(), which asks the matching Codec<M> specialization for
 * a pointer to its static table, and store that pointer in a FieldInfo or StaticInfo. From then on
 * code works with void* addresses and the table's function pointers alone. Component references of
 * every class share the same functions, so RefTarget supplies the class check separately. The
 * header needs the structures of registry.h to be defined first, which is why it is included at
 * the end of that file.
 */
#pragma once
// Field codecs: one per C++ field type. Included by registry.h.
#include <deque>
#include <type_traits>
#include <vector>

#include "platform/content_context.h"
#include "platform/content_error.h"

namespace lk {

namespace codec {
using json = nlohmann::json;
using LoadFn = void (*)(void*, const json&, LoadContext&, const std::string&, const FieldInfo&);

// Plain values and assets (defined in registry.cpp).
#define LK_DECLARE_CODEC(NAME)                                                   \
  void load_##NAME(void* f, const json& v, LoadContext& c, const std::string& p, \
                   const FieldInfo& i);                                          \
  json dump_##NAME(const void* f, DumpContext& c);
// Each name here must match the NAME given to LK_PLAIN_CODEC below, which pastes it into load_ and
// dump_; component_ref is used by Codec<Ref<T>> instead.
LK_DECLARE_CODEC(int)
LK_DECLARE_CODEC(float)
LK_DECLARE_CODEC(bool)
LK_DECLARE_CODEC(string)
LK_DECLARE_CODEC(vec2)
LK_DECLARE_CODEC(vec3)
LK_DECLARE_CODEC(color)
LK_DECLARE_CODEC(gradient)
LK_DECLARE_CODEC(object_ref)
LK_DECLARE_CODEC(component_ref)
LK_DECLARE_CODEC(prefab)
LK_DECLARE_CODEC(sprite)
LK_DECLARE_CODEC(clip)
LK_DECLARE_CODEC(font)
LK_DECLARE_CODEC(controller)
LK_DECLARE_CODEC(mixer)
LK_DECLARE_CODEC(bindings)
LK_DECLARE_CODEC(value_bindings)
LK_DECLARE_CODEC(ease)
LK_DECLARE_CODEC(object_list)
LK_DECLARE_CODEC(object_deque)
#undef LK_DECLARE_CODEC
void remap_object_ref(void* f, const RemapTable& m);
// Remap functions are declared by hand because only types that hold handles have one.
void remap_component_ref(void* f, const RemapTable& m);
void remap_bindings(void* f, const RemapTable& m);
void remap_value_bindings(void* f, const RemapTable& m);
void remap_object_list(void* f, const RemapTable& m);
void remap_object_deque(void* f, const RemapTable& m);

// The record type is erased here: the function pointers come from Codec<std::vector<R>>, and info
// describes the fields of the same R. Mixing the two from different record types would read memory
// as the wrong type.
void load_record_list(void* f, const json& v, LoadContext& c, const std::string& p,
                      const RecordInfo& info, std::size_t (*resize)(void*, std::size_t),
                      void* (*element)(void*, std::size_t));
json dump_record_list(const void* f, DumpContext& c, const RecordInfo& info,
                      std::size_t (*size)(const void*),
                      const void* (*element)(const void*, std::size_t));
void remap_record_list(void* f, const RemapTable& m, const RecordInfo& info,
                       std::size_t (*size)(const void*), void* (*element)(void*, std::size_t));
}  // namespace codec

// Left undefined on purpose of the lookup: registering a field type without a specialization fails
// to compile instead of failing at load time.
template <class M>
struct Codec;

// The table is a function-local static, so its address stays valid for every FieldInfo that keeps
// it, and it is built on first use whatever the order of static initialization. A null REMAP tells
// the cloning code to leave the copied value alone.
#define LK_PLAIN_CODEC(TYPE, NAME, EXPECTED, REMAP)                                         \
  template <>                                                                               \
  struct Codec<TYPE> {                                                                      \
    static const FieldCodec* get() {                                                        \
      static const FieldCodec c{EXPECTED, &codec::load_##NAME, &codec::dump_##NAME, REMAP}; \
      return &c;                                                                            \
    }                                                                                       \
  };
// These full specializations win over the partial ones further down, so Ref<GameObject> does not
// become a component reference and std::vector<Ref<GameObject>> or Bindings is not treated as a
// list of records.
LK_PLAIN_CODEC(int32_t, int, "an integer", nullptr)
LK_PLAIN_CODEC(float, float, "a number", nullptr)
LK_PLAIN_CODEC(bool, bool, "a boolean", nullptr)
LK_PLAIN_CODEC(std::string, string, "a string", nullptr)
LK_PLAIN_CODEC(Vec2, vec2, "a vector [x, y]", nullptr)
LK_PLAIN_CODEC(Vec3, vec3, "a vector [x, y, z]", nullptr)
LK_PLAIN_CODEC(Color, color, "a colour [r, g, b, a]", nullptr)
LK_PLAIN_CODEC(Gradient, gradient, "a gradient {\"keys\": [[t, r, g, b, a], ...]}", nullptr)
LK_PLAIN_CODEC(Ref<GameObject>, object_ref, "an object reference {\"object\": path}",
               &codec::remap_object_ref)
LK_PLAIN_CODEC(Prefab, prefab, "a template reference {\"prefab\": path}", nullptr)
LK_PLAIN_CODEC(Sprite, sprite, "a sprite reference {\"sprite\": name}", nullptr)
LK_PLAIN_CODEC(AudioClip, clip, "a clip reference {\"clip\": name}", nullptr)
LK_PLAIN_CODEC(Font, font, "a font reference {\"font\": name}", nullptr)
LK_PLAIN_CODEC(Controller, controller, "a controller reference {\"controller\": name}", nullptr)
LK_PLAIN_CODEC(MixerGroup, mixer, "a mixer reference {\"mixer\": name}", nullptr)
LK_PLAIN_CODEC(Bindings, bindings, "a list of bindings", &codec::remap_bindings)
LK_PLAIN_CODEC(ValueBindings, value_bindings, "a list of bindings", &codec::remap_value_bindings)
LK_PLAIN_CODEC(Ease, ease, "an ease name", nullptr)
LK_PLAIN_CODEC(std::vector<Ref<GameObject>>, object_list, "a list of object references",
               &codec::remap_object_list)
LK_PLAIN_CODEC(std::deque<Ref<GameObject>>, object_deque, "a list of object references",
               &codec::remap_object_deque)
#undef LK_PLAIN_CODEC

// A reference to a behaviour or component of class T (or any class for T = Behaviour).
template <class T>
struct Codec<Ref<T>> {
  // The table is the same for each T, since the functions handle any such field as Ref<Behaviour>;
  // FieldInfo::accepts is what tells the classes apart.
  static const FieldCodec* get() {
    static const FieldCodec c{"a component reference {\"object\": path, \"component\": type}",
                              &codec::load_component_ref, &codec::dump_component_ref,
                              &codec::remap_component_ref};
    return &c;
  }
};

// A list of plain records (e.g. a sound table). Its codec writes JSON values, so it is defined
// in platform/registry_records.h, which the registration of a record list includes.
template <class R>
struct Codec<std::vector<R>>;

template <class M>
const FieldCodec* codec_for() {
  return Codec<M>::get();
}

// For types that are not references there is nothing to check, so accepts() gives a null function
// pointer.
template <class M>
struct RefTarget {
  static bool (*accepts())(const Behaviour*) { return nullptr; }
};
template <class U>
struct RefTarget<Ref<U>> {
  // The cast accepts classes derived from U too, and a null behaviour never fits. A GameObject is
  // not reached through a Behaviour pointer, so that case is settled at compile time and the cast
  // is not instantiated.
  static bool fits(const Behaviour* b) {
    if constexpr (std::is_same_v<U, GameObject>)
      return false;
    else
      return dynamic_cast<const U*>(b) != nullptr;
  }
  static bool (*accepts())(const Behaviour*) { return &fits; }
};

}  // namespace lk
