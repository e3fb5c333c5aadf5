// DynamicJS as the builder application composes it from a menu object's
// settings and its current style numbers.
#include <cmath>

#include "automation/error.hpp"
#include "generator/style_names.hpp"
#include "hosts/json/json_objects.hpp"
#include "hosts/json/utf8_text.hpp"

namespace zop::json_host {
namespace {

// Takes the 16-bit or 32-bit number FindOrAdd returns, or a double only when it is whole and
// within ±INT32_MAX; 3.0 gives 3, while 3.5 or NaN fails the comparison and ends in error 13.
std::int32_t style_number(const Variant& value) {
  if (value.holds<std::int16_t>()) return value.get<std::int16_t>();
  if (value.holds<std::int32_t>()) return value.get<std::int32_t>();
  if (value.holds<double>()) {
    const double number = value.get<double>();
    if (std::trunc(number) == number && std::abs(number) <= INT32_MAX) return static_cast<std::int32_t>(number);
  }
  raise(kTypeMismatch, u"a StyleID must be a whole number");
}

}  // namespace

// Escapes backslash, quote, CR, LF, U+2028 and U+2029, so the body cannot end the double-quoted
// literal or the script line it sits in; every other unit is copied unchanged.
Text escape_for_script_literal(const Text& text) {
  Text out;
  out.reserve(text.size());
  for (char16_t unit : text) {
    switch (unit) {
      case u'\\': out += u"\\\\"; break;
      case u'"': out += u"\\\""; break;
      case u'\r': out += u"\\r"; break;
      case u'\n': out += u"\\n"; break;
      case u'\u2028': out += u"\\u2028"; break;
      case u'\u2029': out += u"\\u2029"; break;
      default: out.push_back(unit);
    }
  }
  return out;
}

Variant ComposingMenuObject::Get(const Text& property) {
  // A DynamicJS stored on the object takes precedence; only a missing one is composed, from the
  // StyleIDs the walk has already written.
  if (property == u"DynamicJS" && !Has(property)) return Variant(ComposeDynamicJS());
  return JsonObject::Get(property);
}

Text ComposingMenuObject::ComposeDynamicJS() {
  // The first character picks the form as node keys do: 'I' an item, 'M' a menu, anything else,
  // empty included, a group.
  const char kind = label().empty() ? '\0' : label().front();
  const Text& menu_name = document().menu_name();
  const auto item_style_name = [&menu_name](HostObject& object) {
    return declared_item_style_name(menu_name, style_number(object.Get(u"StyleID")));
  };
  Text body = u"style=";
  if (kind == 'I') {
    body += item_style_name(*this);
  } else {
    body += declared_group_style_name(menu_name, style_number(Get(u"StyleID")));
    // Header and footer styles are added only when shown; a group whose StyleID is 2 and
    // HeaderShow true gives "style=" + the declared name of group style 2 + ";headerstyle=" + the
    // name of its HeaderItem's style.
    if (to_bool(Get(u"HeaderShow"))) body += u";headerstyle=" + item_style_name(*to_object(Get(u"HeaderItem")));
    if (to_bool(Get(u"FooterShow"))) body += u";footerstyle=" + item_style_name(*to_object(Get(u"FooterItem")));
  }
  const Text settings = to_text(Get(u"settings"));
  if (!settings.empty()) body += u";" + settings;

  // Escaping comes after the whole body is built, so the settings text cannot close the literal
  // early.
  const Text literal = u"(\"" + escape_for_script_literal(body) + u"\")";
  if (kind == 'I') return u".newItem" + literal;
  if (kind == 'M') return u"new Menu" + literal;
  return u".newGroup" + literal;
}

}  // namespace zop::json_host
