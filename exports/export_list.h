// The export list as a C++ table, for hosts and test programs that call the
// exports by name: each export's name, the kinds of its C parameters, and a
// function that calls it with arguments of exactly the types the header
// gives. The entries come from exports/vartelix.exports through the
// generated vartelix_exports.inc; the build fails when include/vartelix.h
// declares an export differently from its line there.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "vartelix.h"

namespace vartelix::export_list {

// One C argument. Which member is used follows the parameter's kind.
struct Arg {
    int64_t number = 0;
    const char *text = nullptr;
    const vx_point *points = nullptr;
    int32_t *out = nullptr;
    vx_bstr *bstr = nullptr;
};

// Calls `symbol`, the export's address, with args[0..n); the result widened
// (0 for void exports).
using Invoker = int64_t (*)(void *symbol, const Arg *args);

// kinds: one letter per C parameter, as the hosts read a script's values:
//   i signed integer  c colour  u unsigned mask  s string
//   n point count, followed by p its pointer  o int32 out-parameter  b host string variable
// call_kinds: one letter per C parameter by meaning, for generated calls:
//   i integer (count, width, style, flag)  x coordinate or length  w font weight
//   c colour  u mask  t text  f face name  r file read  W file written
//   n p point list  o out-parameter  b host string variable
struct Entry {
    const char *name;
    const char *kinds;
    const char *call_kinds;
    char result;  // 'v' nothing, 'i' an integer, 'c' a colour (-1 for none)
    const char *family;
    Invoker invoke;
};

namespace detail {

template <class T>
T as(const Arg &a);
template <>
inline int32_t as<int32_t>(const Arg &a) { return int32_t(uint32_t(uint64_t(a.number))); }
template <>
inline uint32_t as<uint32_t>(const Arg &a) { return uint32_t(uint64_t(a.number)); }
template <>
inline const char *as<const char *>(const Arg &a) { return a.text; }
template <>
inline const vx_point *as<const vx_point *>(const Arg &a) { return a.points; }
template <>
inline int32_t *as<int32_t *>(const Arg &a) { return a.out; }
template <>
inline vx_bstr *as<vx_bstr *>(const Arg &a) { return a.bstr; }

template <class F>
struct Call;
template <class R, class... P>
struct Call<R(VX_CALL *)(P...)> {
    template <size_t... I>
    static int64_t run(R(VX_CALL *fn)(P...), const Arg *args, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            fn(as<P>(args[I])...);
            return 0;
        } else {
            return int64_t(fn(as<P>(args[I])...));
        }
    }
    static int64_t invoke(void *symbol, const Arg *args) {
        return run(reinterpret_cast<R(VX_CALL *)(P...)>(symbol), args,
                   std::index_sequence_for<P...>{});
    }
};

#define VX_EXPORT(name, kinds, call_kinds, result_kind, family, result, params)              \
    static_assert(std::is_same_v<decltype(&::name), result(VX_CALL *) params>,           \
                  "include/vartelix.h declares " #name " unlike exports/vartelix.exports");
#include "vartelix_exports.inc"
#undef VX_EXPORT

}  // namespace detail

inline constexpr Entry kExports[] = {
#define VX_EXPORT(name, kinds, call_kinds, result_kind, family, result, params) \
    Entry{#name, kinds, call_kinds, result_kind, family, &detail::Call<decltype(&::name)>::invoke},
#include "vartelix_exports.inc"
#undef VX_EXPORT
};

inline constexpr size_t kExportCount = sizeof(kExports) / sizeof(kExports[0]);

}  // namespace vartelix::export_list
