// Comparing two records field by field through their description, so no field can be left out.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/record_fields.h"
#include "platform/ordered_table.h"

namespace model {

// Values are equal when their own == says so; tables when they enumerate the same entries in
// the same order; absent values when both are absent or both hold equal values.
template <typename T>
bool SameValue(const T& a, const T& b) {
  return a == b;
}

template <typename K, typename V, typename Hash>
bool SameValue(const platform::OrderedTable<K, V, Hash>& a, const platform::OrderedTable<K, V, Hash>& b) {
  if (a.Count() != b.Count()) return false;
  auto other = b.begin();
  for (const auto& [key, value] : a) {
    if (!(key == other->first) || !SameValue(value, other->second)) return false;
    ++other;
  }
  return true;
}

template <typename T>
bool SameValue(const std::optional<T>& a, const std::optional<T>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || SameValue(*a, *b);
}

// Calls visit(name, fieldOfA, fieldOfB) for each described field of two records of one type.
template <typename Record, typename Visitor>
void DescribeBoth(const Record& a, const Record& b, Visitor&& visit) {
  std::vector<const void*> fieldsOfB;
  auto collect = [&fieldsOfB](std::string_view, const auto& field, auto...) { fieldsOfB.push_back(&field); };
  Describe(b, collect);
  std::size_t next = 0;
  // Both walks visit the same fields in the same order, so the field at each step of the walk
  // over `a` has the type of the field collected at that step from `b`.
  auto pair = [&](std::string_view name, const auto& field, auto...) {
    using Field = std::remove_cvref_t<decltype(field)>;
    visit(name, field, *static_cast<const Field*>(fieldsOfB[next++]));
  };
  Describe(a, pair);
}

// True when every described field of `a` has the value of the same field of `b`.
template <typename Record>
bool SameFields(const Record& a, const Record& b) {
  bool same = true;
  DescribeBoth(a, b, [&same](std::string_view, const auto& fieldOfA, const auto& fieldOfB) {
    same = same && SameValue(fieldOfA, fieldOfB);
  });
  return same;
}

}  // namespace model
