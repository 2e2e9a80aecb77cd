#pragma once
// The codec of a list of plain records (a field of type std::vector<R> where R was registered
// with Registry::add_record). Include this where such a field is registered.
#include <nlohmann/json.hpp>

#include "platform/registry.h"

namespace lk {

template <class R>
struct Codec<std::vector<R>> {
  static std::size_t resize(void* f, std::size_t n) {
    static_cast<std::vector<R>*>(f)->resize(n);
    return n;
  }
  static std::size_t size(const void* f) { return static_cast<const std::vector<R>*>(f)->size(); }
  static void* element(void* f, std::size_t i) { return &(*static_cast<std::vector<R>*>(f))[i]; }
  static const void* celement(const void* f, std::size_t i) {
    return &(*static_cast<const std::vector<R>*>(f))[i];
  }
  static void load(void* f, const codec::json& v, LoadContext& c, const std::string& p,
                   const FieldInfo&) {
    codec::load_record_list(f, v, c, p, *RecordTag<R>::info, &resize, &element);
  }
  static codec::json dump(const void* f, DumpContext& c) {
    return codec::dump_record_list(f, c, *RecordTag<R>::info, &size, &celement);
  }
  static void remap(void* f, const RemapTable& m) {
    codec::remap_record_list(f, m, *RecordTag<R>::info, &size, &element);
  }
  static const FieldCodec* get() {
    static const FieldCodec c{"a list of records", &load, &dump, &remap};
    return &c;
  }
};

}  // namespace lk
