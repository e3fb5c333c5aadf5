/*
 * Turns a host property into text, a flag or an object reference through one template, so every
 * read reports a bad value the same way: the conversion runs inside a try, and its AutomationError
 * is raised again with the same number and a sentence naming the property, the owner and a phrase
 * chosen by that number.
 */
#include "generator/property_reads.hpp"

#include "automation/error.hpp"

namespace zop {
namespace {

// Any number other than the three listed gets the text phrase, so a conversion that raises another
// number is described as an object where a text is needed.
Text what_is_wrong(std::int32_t error) {
  switch (error) {
    case kTypeMismatch: return u"must be true, false, null or a number";
    case kObjectRequired: return u"must be an object";
    case kObjectVariableNotSet: return u"is Nothing where an object is needed";
    default: return u"is an object where a text is needed";
  }
}

// The host's read comes first and its failures pass unchanged; only the
// conversion's own error is described.
template <typename Convert>
auto read_converted(HostObject& object, const char16_t* property, const Text& owner, Convert convert) {
  const Variant value = object.Get(property);
  try {
    return convert(value);
  } catch (const AutomationError& error) {
    // For example, if to_object raises 91 for a HeaderItem of "G1", the message becomes `the
    // "HeaderItem" of "G1" is Nothing where an object is needed`.
    raise(error.number(), u"the " + quoted(property) + u" of " + owner + u" " + what_is_wrong(error.number()));
  }
}

}  // namespace

Text read_text(HostObject& object, const char16_t* property, const Text& owner) {
  return read_converted(object, property, owner, [](const Variant& value) { return to_text(value); });
}

bool read_flag(HostObject& object, const char16_t* property, const Text& owner) {
  return read_converted(object, property, owner, [](const Variant& value) { return to_bool(value); });
}

ObjectRef read_object(HostObject& object, const char16_t* property, const Text& owner) {
  return read_converted(object, property, owner, [](const Variant& value) { return to_object(value); });
}

}  // namespace zop
