#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "automation/text.hpp"
#include "automation/variant.hpp"

namespace zop {

// One collection of style strings (item or group), numbered from 1 in the
// order they were added, with an index from each string to its first
// position, so that a menu with many distinct styles is not searched entry by
// entry.
class StyleStrings {
 public:
  // Adds a seeded style: always appended, even when an equal one is there.
  void Seed(Text value);

  // Find-or-add: the number of the first entry equal to `value`, or the
  // number it is appended under. The builder's 16-bit search counter
  // overflows (error 6) once 32,767 entries are searched without a match,
  // before anything is appended. The number is the variant the host's
  // StyleID receives: 16-bit for a match, 32-bit for a new entry.
  Variant FindOrAdd(const Text& value);

  const std::vector<Text>& Entries() const { return entries_; }
  void Clear();

 private:
  void Append(Text value);
  std::int32_t FirstPosition(const Text& value) const;  // 0 when absent

  std::vector<Text> entries_;
  std::unordered_multimap<std::size_t, std::int32_t> positions_by_hash_;
};

}  // namespace zop
