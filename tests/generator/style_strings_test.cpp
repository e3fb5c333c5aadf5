// The indexed find-or-add against the builder's plain first-match scan.
#include <gtest/gtest.h>

#include <random>

#include "automation/int16.hpp"
#include "generator/style_strings.hpp"

namespace zop {
namespace {

// The builder's search: entry by entry with a 16-bit counter.
Variant plain_scan(std::vector<Text>& strings, const Text& value) {
  const auto count = static_cast<std::int64_t>(strings.size());
  for (Int16 i(1); i.value() <= count; ++i) {
    if (strings[i.value() - 1] == value) return Variant(i.value());
  }
  strings.push_back(value);
  return Variant(static_cast<std::int32_t>(strings.size()));
}

// The result as "variant" or "error N", so that both ways can be compared.
template <typename Search>
std::string outcome(Search search) {
  try {
    const Variant number = search();
    const Text digits = to_text(number);
    return (number.holds<std::int16_t>() ? "i2:" : "i4:") + std::string(digits.begin(), digits.end());
  } catch (const AutomationError& error) {
    return "error " + std::to_string(error.number());
  }
}

void expect_same(StyleStrings& indexed, std::vector<Text>& plain, const Text& value) {
  EXPECT_EQ(outcome([&] { return indexed.FindOrAdd(value); }), outcome([&] { return plain_scan(plain, value); }));
  ASSERT_EQ(indexed.Entries(), plain);
}

TEST(StyleStrings, RandomSequencesWithRepeatsAndEqualSeeds) {
  std::mt19937 random(12);
  for (int round = 0; round < 50; ++round) {
    StyleStrings indexed;
    std::vector<Text> plain;
    std::uniform_int_distribution<int> pick(0, 1 + round % 30);  // small pools repeat often
    for (int seed = 0; seed < 9; ++seed) {
      const Text value = ascii_text("s" + std::to_string(pick(random) % 4));
      indexed.Seed(value);
      plain.push_back(value);
    }
    for (int step = 0; step < 200; ++step) expect_same(indexed, plain, ascii_text("s" + std::to_string(pick(random))));
  }
}

TEST(StyleStrings, OverflowOnlyWhen32767EntriesAreSearchedWithoutAMatch) {
  StyleStrings indexed;
  std::vector<Text> plain;
  for (int i = 1; i <= 32766; ++i) {
    const Text value = ascii_text(std::to_string(i));
    indexed.Seed(value);
    plain.push_back(value);
  }
  expect_same(indexed, plain, u"32766");        // a match at the end, as 16-bit
  expect_same(indexed, plain, u"new");          // appended as the 32,767th, as 32-bit
  expect_same(indexed, plain, u"new");          // found at 32,767
  expect_same(indexed, plain, u"one too many");  // overflow, nothing appended
  EXPECT_EQ(indexed.Entries().size(), 32767u);
  expect_same(indexed, plain, u"1");
}

}  // namespace
}  // namespace zop
