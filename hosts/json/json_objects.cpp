/*
 * Serves the model's menu and style objects to scripts as host objects that read their properties
 * directly from the parsed document. Writes do not change the document: ModelDocument keeps them
 * in a map keyed by the address of the object's Value, so every handle made for the same entry
 * sees them. JsonObject::Get looks at written values before stored ones. Put accepts only
 * properties the object has, plus StyleID, which also goes to the StyleID log when one is kept.
 * JsonCollection::Item makes a fresh handle for each lookup, choosing a composing menu object for
 * a menu entry with "settings" but no DynamicJS.
 */
#include "hosts/json/json_objects.hpp"

#include <array>
#include <utility>

#include "automation/error.hpp"
#include "automation/message_text.hpp"
#include "hosts/json/utf8_text.hpp"

namespace zop::json_host {
namespace {

using Kind = JsonDocument::Kind;
using Value = JsonDocument::Value;

// Labels and collection names are kept as UTF-8.
Text quoted(const std::string& utf8) { return zop::quoted(utf8_to_text(utf8)); }

// The member `name` of an object. Property names are short ASCII words: they
// are looked up without building a string.
const Value* member(const JsonDocument& json, const Value& object, const Text& name) {
  // Names of up to 32 units below 0x80 are copied byte for byte into the buffer. For example,
  // "StyleID" is looked up as a view of 7 bytes. A longer name, or one with any other unit, goes
  // through text_to_utf8.
  std::array<char, 32> ascii{};
  bool is_ascii = name.size() <= ascii.size();
  for (std::size_t i = 0; is_ascii && i < name.size(); ++i) {
    is_ascii = name[i] < 0x80;
    ascii[i] = static_cast<char>(name[i]);
  }
  if (is_ascii) return json.find(object, std::string_view(ascii.data(), name.size()));
  return json.find(object, text_to_utf8(name));
}

// A whole number as the host hands it over: 32-bit when it fits, else a double.
Variant number_value(const Value& value) {
  // For example, 3000000000 does not fit in 32 bits and becomes the double 3e9, while -5 becomes
  // the 32-bit -5. A floating value is always handed over as a double, even when it is whole.
  if (value.kind == Kind::floating) return Variant(value.floating);
  if (value.kind == Kind::unsigned_integer) {
    if (value.unsigned_integer <= INT32_MAX) return Variant(static_cast<std::int32_t>(value.unsigned_integer));
    return Variant(static_cast<double>(value.unsigned_integer));
  }
  if (value.integer >= INT32_MIN && value.integer <= INT32_MAX) return Variant(static_cast<std::int32_t>(value.integer));
  return Variant(static_cast<double>(value.integer));
}

}  // namespace

const ModelDocument::Written* ModelDocument::written(const Value& object) const {
  // The key is the Value's address, which stays stable because the document is not changed after
  // parsing.
  const auto found = written_.find(&object);
  return found == written_.end() ? nullptr : &found->second;
}

void ModelDocument::write(const Value& object, const Text& property, const Variant& value) {
  Written& values = written_[&object];
  // A linear search: a repeated write replaces the value in place, so the list keeps the order of
  // first writes.
  for (auto& [name, stored] : values) {
    if (name == property) {
      stored = value;
      return;
    }
  }
  values.emplace_back(property, value);
}

JsonObject::JsonObject(DocumentRef document, const Value& object, std::string label)
    : document_(std::move(document)), object_(object), label_(std::move(label)) {}

// A written value first, else the file's.
Variant JsonObject::Get(const Text& property) {
  // A written value wins even over a stored property of another kind.
  if (const ModelDocument::Written* written = document_->written(object_)) {
    for (const auto& [name, value] : *written) {
      if (name == property) return value;
    }
  }
  const Value* stored = Stored(property);
  if (!stored) RaiseNoProperty(property);
  switch (stored->kind) {
    case Kind::null: return Variant();
    case Kind::boolean: return Variant(stored->boolean);
    case Kind::text: return Variant(utf8_to_text(document_->json().text(*stored)));
    case Kind::object:
      // A nested object becomes a new handle labeled by its path of names, for example
      // "M0.HeaderItem", and shares the document's written values.
      return Variant(ObjectRef(std::make_shared<JsonObject>(document_, *stored, label_ + "." + text_to_utf8(property))));
    default: return number_value(*stored);  // the model's check leaves no array
  }
}

// StyleID can always be written; any other property only when the object has it.
void JsonObject::Put(const Text& property, const Variant& value) {
  // A StyleID write is logged only once keep_style_id_log has been called.
  const bool is_style_id = property == u"StyleID";
  if (!is_style_id && !Has(property)) RaiseNoProperty(property);
  document_->write(object_, property, value);
  if (is_style_id && document_->style_ids()) document_->style_ids()->record(label_, value);
}

Variant JsonObject::Item(const Text&) {
  raise(kObjectDoesNotSupport, quoted(label_) + u" is not a collection");
}

// A property that was only written, such as a StyleID the file lacks, counts as present.
bool JsonObject::Has(const Text& property) const {
  if (Stored(property)) return true;
  const ModelDocument::Written* written = document_->written(object_);
  if (!written) return false;
  for (const auto& entry : *written) {
    if (entry.first == property) return true;
  }
  return false;
}

const Value* JsonObject::Stored(const Text& property) const { return member(document_->json(), object_, property); }

void JsonObject::RaiseNoProperty(const Text& property) const {
  raise(kObjectDoesNotSupport, quoted(label_) + u" has no property " + zop::quoted(property));
}

JsonCollection::JsonCollection(DocumentRef document, const Value& entries, std::string name, bool menu_objects)
    : document_(std::move(document)), entries_(entries), name_(std::move(name)), menu_objects_(menu_objects) {}

Variant JsonCollection::Get(const Text& property) {
  raise(kObjectDoesNotSupport, quoted(name_) + u" has no property " + zop::quoted(property));
}

void JsonCollection::Put(const Text& property, const Variant&) {
  raise(kObjectDoesNotSupport, quoted(name_) + u" has no property " + zop::quoted(property));
}

// The key is converted to UTF-8 both for the binary search and as the object's label.
Variant JsonCollection::Item(const Text& key) {
  const JsonDocument& json = document_->json();
  std::string label = text_to_utf8(key);
  const Value* entry = json.find(entries_, label);
  if (!entry) raise(kInvalidProcedureCall, u"no entry " + zop::quoted(key) + u" in " + quoted(name_));
  // Mirrors the check in ModelReader::collection, which made sure such a "settings" is a text.
  if (menu_objects_ && !json.find(*entry, "DynamicJS") && json.find(*entry, "settings")) {
    return Variant(ObjectRef(std::make_shared<ComposingMenuObject>(document_, *entry, std::move(label))));
  }
  return Variant(ObjectRef(std::make_shared<JsonObject>(document_, *entry, std::move(label))));
}

}  // namespace zop::json_host
