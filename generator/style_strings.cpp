#include "generator/style_strings.hpp"

#include <functional>

#include "automation/error.hpp"

namespace zop {
namespace {

// The search of the builder's 16-bit loop counter ends in overflow when it
// passes this many entries without a match.
constexpr std::size_t kSearchableEntries = INT16_MAX;

std::size_t hash_of(const Text& value) { return std::hash<Text>{}(value); }

}  // namespace

void StyleStrings::Seed(Text value) {
  if (FirstPosition(value) != 0) {
    entries_.push_back(std::move(value));  // equal seeds: the first one is found
  } else {
    Append(std::move(value));
  }
}

Variant StyleStrings::FindOrAdd(const Text& value) {
  if (const std::int32_t position = FirstPosition(value)) return Variant(static_cast<std::int16_t>(position));
  if (entries_.size() >= kSearchableEntries) raise(kOverflow);
  Append(value);
  return Variant(static_cast<std::int32_t>(entries_.size()));
}

void StyleStrings::Clear() {
  entries_.clear();
  positions_by_hash_.clear();
}

void StyleStrings::Append(Text value) {
  positions_by_hash_.emplace(hash_of(value), static_cast<std::int32_t>(entries_.size() + 1));
  entries_.push_back(std::move(value));
}

std::int32_t StyleStrings::FirstPosition(const Text& value) const {
  const auto [first, last] = positions_by_hash_.equal_range(hash_of(value));
  for (auto at = first; at != last; ++at) {
    if (entries_[at->second - 1] == value) return at->second;
  }
  return 0;
}

}  // namespace zop
