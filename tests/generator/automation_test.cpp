// The automation layer: conversions as an automation host makes them, and
// 16-bit counters that overflow instead of wrapping.
#include <gtest/gtest.h>

#include <functional>

#include "automation/host_object.hpp"
#include "automation/int16.hpp"
#include "automation/message_text.hpp"
#include "automation/variant.hpp"
#include "tests/generator/fake_host.hpp"

namespace zop {
namespace {

using testing::error_of;

// Each value is converted as an automation host shows it: empty gives empty text, booleans True or
// False, whole doubles lose the point (5.0 gives 5) and large ones take exponent form (1e20 gives
// 1E+20).
TEST(ToText, ConvertsEveryKindOfValue) {
  const struct {
    Variant value;
    Text text;
  } cases[] = {
      {Variant(), u""},
      {Variant(true), u"True"},
      {Variant(false), u"False"},
      {Variant(std::int16_t{-32768}), u"-32768"},
      {Variant(std::int32_t{2147483647}), u"2147483647"},
      {Variant(5.0), u"5"},
      {Variant(0.1), u"0.1"},
      {Variant(-2.5), u"-2.5"},
      {Variant(1e20), u"1E+20"},
      {Variant(u"as is"), u"as is"},
  };
  for (const auto& c : cases) EXPECT_EQ(to_text(c.value), c.text);
  // An object has no text form, so converting one fails with kObjectDoesNotSupport.
  EXPECT_EQ(error_of([] { to_text(Variant(ObjectRef())); }), kObjectDoesNotSupport);
}

// Empty is False and any nonzero number True (-1, 0.5); text is refused even when it reads True.
TEST(ToBool, TakesBooleansNullAndNumbersOnly) {
  EXPECT_FALSE(to_bool(Variant()));
  EXPECT_TRUE(to_bool(Variant(true)));
  EXPECT_TRUE(to_bool(Variant(std::int16_t{-1})));
  EXPECT_FALSE(to_bool(Variant(std::int32_t{0})));
  EXPECT_TRUE(to_bool(Variant(0.5)));
  EXPECT_EQ(error_of([] { to_bool(Variant(u"True")); }), kTypeMismatch);
}

TEST(ToObject, NothingAndNonObjects) {
  // An empty object reference and a value that is not an object fail with different errors.
  EXPECT_EQ(error_of([] { to_object(Variant(ObjectRef())); }), kObjectVariableNotSet);
  EXPECT_EQ(error_of([] { to_object(Variant(u"x")); }), kObjectRequired);
}

// 32766 steps once to 32767; the next step throws and leaves the value at 32767, and -32769 and
// 32757+11 (32768) each lie one past an end of the range.
TEST(Int16, OverflowsInsteadOfWrapping) {
  Int16 counter(32766);
  ++counter;
  EXPECT_EQ(counter.value(), 32767);
  EXPECT_EQ(error_of([&] { ++counter; }), kOverflow);
  EXPECT_EQ(counter.value(), 32767);
  EXPECT_EQ(error_of([] { Int16::from(-32769); }), kOverflow);
  EXPECT_EQ(error_of([] { Int16(32757) + 11; }), kOverflow);
}

TEST(Errors, CarryTheHostsStandardTexts) {
  const struct {
    std::int32_t number;
    const char16_t* text;
  } cases[] = {{5, u"Invalid procedure call or argument"},
               {6, u"Overflow"},
               {9, u"Subscript out of range"},
               {17, u"Can't perform requested operation"},
               {91, u"Object variable or With block variable not set"},
               {438, u"Object doesn't support this property or method"}};
  for (const auto& c : cases) {
    EXPECT_EQ(standard_description(c.number), c.text);
    // with_detail appends ": " and the detail to the standard text, so 5 with why gives Invalid
    // procedure call or argument: why.
    EXPECT_EQ(AutomationError::with_detail(c.number, u"why").description(), Text(c.text) + u": why");
  }
}

// A quoted name reads back exactly: nothing in it can end the quotes, pass
// for an escape, reorder the line or hide.
TEST(Quoted, EscapesWhatWouldMakeANameAmbiguous) {
  const struct {
    Text name;
    Text shown;
  } cases[] = {
      {u"I1", u"\"I1\""},
      {u"I9\" in \"styles", u"\"I9\\\" in \\\"styles\""},
      {u"a\\b", u"\"a\\\\b\""},
      {u"\x1B[2J", u"\"\\x1B[2J\""},        // a real ESC
      {u"\\x1B[2J", u"\"\\\\x1B[2J\""},  // the four characters \x1B
      {u"\r\n\t\u0085", u"\"\\r\\n\\t\\u0085\""},
      {u"a\u2028b\u2029c", u"\"a\\u2028b\\u2029c\""},
      {u"\u202Aab\u202E\u2066\u2069\u061C", u"\"\\u202Aab\\u202E\\u2066\\u2069\\u061C\""},
      {u"\u200B\u200C\u200D\u200E\u200F\uFEFF", u"\"\\u200B\\u200C\\u200D\\u200E\\u200F\\uFEFF\""},
      {u"caf\u00E9 \U0001F600 \u00A0\u2030", u"\"caf\u00E9 \U0001F600 \u00A0\u2030\""},
      {Text(u"half ") + char16_t(0xD83D) + u"!", u"\"half \\uD83D!\""},
  };
  for (const auto& c : cases) EXPECT_EQ(quoted(c.name), c.shown) << testing::narrow(c.shown);
  // Only backslashes are doubled here; the real ESC byte after the slash passes through unchanged.
  EXPECT_EQ(backslashes_escaped("a\\x1B/\x1B"), "a\\\\x1B/\x1B");
}

}  // namespace
}  // namespace zop
