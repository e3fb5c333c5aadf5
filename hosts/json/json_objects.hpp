#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "automation/host_object.hpp"
#include "hosts/json/json_document.hpp"

namespace zop::json_host {

// Every StyleID write, by object label ("M0", "M0.HeaderItem", "I1"), in the
// order of the first write to each object; the value is the latest one.
class StyleIdLog {
 public:
  void record(const std::string& label, const Variant& value);
  const std::vector<std::pair<std::string, Variant>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, Variant>> entries_;
  std::unordered_map<std::string, std::size_t> position_of_;
};

// The parsed model file, the one copy of the model: host objects read their
// properties where they lie in it. Values the generator writes are kept
// beside it, by object.
class ModelDocument {
 public:
  using Written = std::vector<std::pair<Text, Variant>>;

  explicit ModelDocument(JsonDocument json) : json_(std::move(json)) {}

  const JsonDocument& json() const { return json_; }
  // The menu's name, kept once for every object that composes its DynamicJS.
  const Text& menu_name() const { return menu_name_; }
  void set_menu_name(Text name) { menu_name_ = std::move(name); }

  // What was written to the object `object`; null when nothing was.
  const Written* written(const JsonDocument::Value& object) const;
  void write(const JsonDocument::Value& object, const Text& property, const Variant& value);

  // The log of StyleID writes, kept only once it is asked for.
  void keep_style_id_log() { style_ids_ = std::make_unique<StyleIdLog>(); }
  StyleIdLog* style_ids() const { return style_ids_.get(); }

 private:
  JsonDocument json_;
  Text menu_name_;
  std::unordered_map<const JsonDocument::Value*, Written> written_;
  std::unique_ptr<StyleIdLog> style_ids_;
};
using DocumentRef = std::shared_ptr<ModelDocument>;

// A menu or style object of the model file: properties read and written by
// name. `label` names it in messages and in the StyleID log.
class JsonObject : public HostObject {
 public:
  JsonObject(DocumentRef document, const JsonDocument::Value& object, std::string label);

  Variant Get(const Text& property) override;
  void Put(const Text& property, const Variant& value) override;
  Variant Item(const Text& key) override;

 protected:
  bool Has(const Text& property) const;
  const std::string& label() const { return label_; }
  const ModelDocument& document() const { return *document_; }

 private:
  const JsonDocument::Value* Stored(const Text& property) const;
  [[noreturn]] void RaiseNoProperty(const Text& property) const;

  DocumentRef document_;
  const JsonDocument::Value& object_;
  std::string label_;
};

// A menu object without a stored "DynamicJS" but with "settings": each read
// of DynamicJS composes the statement from the object's current state, as the
// builder application does, so it always names the current style numbers.
class ComposingMenuObject : public JsonObject {
 public:
  using JsonObject::JsonObject;
  Variant Get(const Text& property) override;

 private:
  Text ComposeDynamicJS();
};

// A collection of objects looked up by text key ("menus", "styles"). A menu
// object may compose its DynamicJS from "settings".
class JsonCollection : public HostObject {
 public:
  JsonCollection(DocumentRef document, const JsonDocument::Value& entries, std::string name, bool menu_objects);
  Variant Get(const Text& property) override;
  void Put(const Text& property, const Variant& value) override;
  Variant Item(const Text& key) override;

 private:
  DocumentRef document_;
  const JsonDocument::Value& entries_;
  std::string name_;
  bool menu_objects_;
};

// Escapes a text for a double-quoted script literal: \ " CR LF U+2028 U+2029.
Text escape_for_script_literal(const Text& text);

}  // namespace zop::json_host
