#pragma once
#include "automation/host_object.hpp"
#include "automation/message_text.hpp"

namespace zop {

// Host property reads, converted as the host converts them. A value of the
// wrong kind raises the conversion's error (13, 424, 91 or 438) with a
// description that names the property and its owner, for example
// `the "HeaderShow" of "G1" must be true, false, null or a number`. `owner`
// is written as the message names it: "\"G1\"", "the style \"Sub Items Style\"".
Text read_text(HostObject& object, const char16_t* property, const Text& owner);
bool read_flag(HostObject& object, const char16_t* property, const Text& owner);
ObjectRef read_object(HostObject& object, const char16_t* property, const Text& owner);

}  // namespace zop
