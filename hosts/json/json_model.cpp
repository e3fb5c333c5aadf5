/*
 * Checks the parsed JSON of a model file and turns it into a JsonModel whose objects read the one
 * shared ModelDocument. ModelReader::read walks the root's members in a fixed order: the menu
 * name, two optional whole numbers, the "styles" and "menus" collections and finally the node
 * tree. Every check throws ModelError at its first failure, naming the file and the JSON path.
 * JSON paths are built only when a message needs one. style_ids_json writes a StyleIdLog back out
 * as JSON.
 */
#include "hosts/json/json_model.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

#include "hosts/json/json_document.hpp"
#include "hosts/json/json_tree.hpp"
#include "hosts/json/utf8_text.hpp"

namespace zop::json_host {
namespace {

using nlohmann::json;
using Kind = JsonDocument::Kind;
using Value = JsonDocument::Value;

// Property values nest (HeaderItem, FooterItem); deeper nesting is no model.
constexpr int kMaxObjectDepth = 16;

class ModelReader {
 public:
  // The initializers run in the order the fields are declared: json_ and document_ are references
  // into the object held by model_document_, so that field must stay declared first.
  ModelReader(DocumentRef document, std::string source)
      : model_document_(std::move(document)),
        json_(model_document_->json()),
        document_(json_.root()),
        source_(std::move(source)) {}

  JsonModel read() {
    // An empty path stands for the root; fail turns it into "/".
    require_kind(document_, Kind::object, "", "the model must be a JSON object");
    // Members arrive sorted by name, so the first unknown one in that order is the one reported.
    allow_only(document_, "", {"menuName", "full", "fullItemNo", "styles", "menus", "tree"});
    JsonModel model;
    model.menu_name = text(member(document_, "", "menuName"), "/menuName");
    // Kept on the document so that objects composing their DynamicJS can read the name later.
    model_document_->set_menu_name(model.menu_name);
    // The range check keeps the narrowing cast exact; a missing member gives 0.
    model.full = static_cast<std::uint8_t>(optional_integer("full", 0, 255));
    model.full_item_no = static_cast<std::int16_t>(optional_integer("fullItemNo", INT16_MIN, INT16_MAX));
    model.styles = collection("styles", false);
    model.menus = collection("menus", true);
    model.nodes = tree(member(document_, "", "tree"));
    model.document = model_document_;
    return model;
  }

 private:
  [[noreturn]] void fail(const std::string& path, const std::string& what) const {
    throw ModelError(source_ + ": at " + (path.empty() ? "/" : path) + ": " + what);
  }

  void require_kind(const Value& value, Kind kind, const std::string& path, const std::string& what) const {
    if (value.kind != kind) fail(path, what);
  }

  void allow_only(const Value& object, const std::string& path, std::initializer_list<std::string_view> names) const {
    for (const auto& member : json_.members(object)) {
      const std::string_view name = json_.name(member);
      if (std::find(names.begin(), names.end(), name) == names.end()) {
        fail(path, "unknown member " + quoted_utf8(name));
      }
    }
  }

  const Value& member(const Value& object, const std::string& path, const char* name) const {
    const Value* found = json_.find(object, name);
    if (!found) fail(path, std::string("\"") + name + "\" is missing");
    return *found;
  }

  Text text(const Value& value, const std::string& path) const {
    require_kind(value, Kind::text, path, "must be a text");
    return utf8_to_text(json_.text(value));
  }

  // Reads a top-level member only. Non-negative numbers may arrive as unsigned_integer, which is
  // compared with `high` alone. For example, "fullItemNo": 40000 fails with "must be from -32768
  // to 32767", and 3.0 fails as not a whole number.
  std::int64_t optional_integer(const char* name, std::int64_t low, std::int64_t high) const {
    const Value* found = json_.find(document_, name);
    if (!found) return 0;
    const std::string path = std::string("/") + name;
    if (found->kind != Kind::integer && found->kind != Kind::unsigned_integer) fail(path, "must be a whole number");
    if (found->kind == Kind::unsigned_integer) {
      if (found->unsigned_integer > static_cast<std::uint64_t>(high)) fail(path, range(low, high));
      return static_cast<std::int64_t>(found->unsigned_integer);
    }
    if (found->integer < low || found->integer > high) fail(path, range(low, high));
    return found->integer;
  }

  static std::string range(std::int64_t low, std::int64_t high) {
    return "must be from " + std::to_string(low) + " to " + std::to_string(high);
  }

  // "styles" or "menus": objects by name. A menu object may compose its
  // DynamicJS from "settings".
  ObjectRef collection(const char* name, bool menu_objects) {
    // The member is required, though its object may be empty.
    const std::string path = std::string("/") + name;
    const Value& entries = member(document_, "", name);
    require_kind(entries, Kind::object, path, "must be an object of objects by name");
    for (const auto& entry : json_.members(entries)) {
      const Value& value = entry.value;
      // Built lazily because most entries pass every check and never need a path.
      const auto entry_path = [&] { return path + "/" + pointer_escaped(json_.name(entry)); };
      if (value.kind != Kind::object) fail(entry_path(), "must be an object");
      check_properties(value, entry_path, 0);
      const Value* settings = json_.find(value, "settings");
      // Only menu objects without a stored DynamicJS compose one from "settings", so "settings"
      // must be a text only in that case. JsonCollection::Item picks the composing object under
      // the same condition.
      if (menu_objects && !json_.find(value, "DynamicJS") && settings && settings->kind != Kind::text) {
        fail(entry_path() + "/settings", "must be a text");
      }
    }
    // The collection keeps a reference to `entries` inside the document, which stays valid because
    // the collection also holds the document.
    return std::make_shared<JsonCollection>(model_document_, entries, name, menu_objects);
  }

  // Paths are made only for a message: most objects have none to give.
  void check_properties(const Value& object, const std::function<std::string()>& path, int depth) const {
    // An entry is checked at depth 0 and each nested object adds one. An object seventeen levels
    // below the entry (depth 17) is refused, which also bounds the recursion.
    if (depth > kMaxObjectDepth) fail(path(), "objects nest too deeply");
    for (const auto& member : json_.members(object)) {
      // Captures `path` by reference; this is valid because the nested call finishes before this
      // frame returns.
      const auto member_path = [&] { return path() + "/" + pointer_escaped(json_.name(member)); };
      if (member.value.kind == Kind::array) {
        fail(member_path(), "a property value must be a text, number, true, false, null or an object");
      }
      if (member.value.kind == Kind::object) check_properties(member.value, member_path, depth + 1);
    }
  }

  // The tree, built without recursion: the stack holds the nodes still to be
  // added. A node's JSON path is rebuilt only for a message, since keeping
  // one per node would cost memory by the square of the tree's depth.
  std::shared_ptr<JsonTree> tree(const Value& root) {
    auto tree = JsonTree::create(model_document_);
    struct Pending {
      const Value* node;
      std::optional<std::size_t> parent;
      std::size_t position;
    };
    // The root goes in first and is added first, so it gets index 0, which node_path relies on.
    std::vector<Pending> pending{{&root, std::nullopt, 0}};
    std::vector<std::pair<std::size_t, const Value*>> designations;
    while (!pending.empty()) {
      // Copied before pop_back because the pushes below may reallocate the stack.
      const Pending next = pending.back();
      pending.pop_back();
      const auto path = [&] {
        return next.parent ? node_path(*tree, *next.parent) + "/children/" + std::to_string(next.position)
                           : std::string("/tree");
      };
      // Runs before add so that the key's uniqueness is checked only against nodes already in the
      // tree.
      const std::string_view key = node_key(*tree, *next.node, next.parent.has_value(), path);
      const Value* children = json_.find(*next.node, "children");
      if (children && children->kind != Kind::array) fail(path() + "/children", "must be an array of nodes");
      const std::size_t count = children ? json_.elements(*children).size() : 0;
      // `count` lets add set aside the slots that the children fill as they are added.
      const std::size_t index = tree->add(key, next.parent, next.position, count);
      // Resolved after the walk, since the designated key may belong to a node not yet added.
      if (const Value* designated = json_.find(*next.node, "designatedChild")) designations.emplace_back(index, designated);
      // Children are pushed last to first, so position 0 is popped next. Nodes are therefore added
      // depth-first in document order, and each child is added after its parent. The pointers into
      // the document's elements stay valid because the document is no longer changed.
      for (std::size_t i = count; i-- > 0;) pending.push_back({json_.elements(*children).begin() + i, index, i});
    }
    for (const auto& [index, designated] : designations) {
      // A non-text value, like an unknown key, yields no target. The key may name any node of the
      // tree, not only a child.
      const auto target = designated->kind == Kind::text ? tree->find(json_.text(*designated)) : std::nullopt;
      if (!target) fail(node_path(*tree, index) + "/designatedChild", "must be the key of a node of the tree");
      tree->designate(index, *target);
    }
    return tree;
  }

  // The key of a node still to be added, checked with the node's members.
  template <typename PathOf>
  std::string_view node_key(const JsonTree& tree, const Value& node, bool below_root, const PathOf& path) const {
    // Every member is checked before the key, so an unknown member is reported even when "key" is
    // also missing.
    if (node.kind != Kind::object) fail(path(), "a node must be an object");
    for (const auto& member : json_.members(node)) {
      const std::string_view name = json_.name(member);
      if (name != "key" && name != "children" && name != "designatedChild") {
        fail(path(), "unknown member " + quoted_utf8(name));
      }
    }
    const Value* key = json_.find(node, "key");
    if (!key) fail(path(), "a node needs a \"key\"");
    if (key->kind != Kind::text) fail(path() + "/key", "must be a text");
    const std::string_view text = json_.text(*key);
    if (tree.find(text)) fail(path() + "/key", "the key " + quoted_utf8(text) + " is used by another node");
    // The check runs only below the root, so the root itself may use "M0".
    if (below_root && text == "M0") {
      fail(path() + "/key", "only the root can have the key \"M0\": a tree with it below the root leaves the rest out");
    }
    return text;
  }

  // The JSON path of a node added before, rebuilt from the tree so that the
  // walk keeps no path per pending node.
  static std::string node_path(const JsonTree& tree, std::size_t index) {
    // Climbs to index 0, the root, collecting each node's position in its parent. The positions
    // are then written from the root down. For positions 2 then 0 below the root, the path is
    // "/tree/children/2/children/0".
    std::vector<std::size_t> positions;
    for (std::size_t at = index; at != 0; at = tree.parent_of(at)) positions.push_back(tree.position_in_parent(at));
    std::string path = "/tree";
    for (auto p = positions.rbegin(); p != positions.rend(); ++p) path += "/children/" + std::to_string(*p);
    return path;
  }

  DocumentRef model_document_;
  const JsonDocument& json_;
  const Value& document_;
  std::string source_;
};

}  // namespace

// parse_document throws ModelError for text that is not JSON; ModelReader then throws it for JSON
// that is no model.
JsonModel parse_model(std::string_view json_text, const std::string& source) {
  return ModelReader(std::make_shared<ModelDocument>(parse_document(json_text, source)), source).read();
}

// Written entry by entry: a JSON object by label, two spaces of indent.
std::string style_ids_json(const StyleIdLog& log) {
  // An empty log is written as "{}" so that the output is always a JSON object.
  if (log.entries().empty()) return "{}\n";
  std::string out = "{";
  for (const auto& [label, value] : log.entries()) {
    // A size of 1 means only "{" has been written, so this is the first entry and takes no comma.
    out += out.size() == 1 ? "\n  " : ",\n  ";
    // Dumping the label as a JSON value quotes it and escapes its characters.
    out += json(label).dump() + ": ";
    // Both integer widths are written as numbers; any other value is written as a JSON string of
    // its text, for example "I1": "x".
    if (value.holds<std::int16_t>()) out += std::to_string(value.get<std::int16_t>());
    else if (value.holds<std::int32_t>()) out += std::to_string(value.get<std::int32_t>());
    else out += json(text_to_utf8(to_text(value))).dump();
  }
  return out + "\n}\n";
}

}  // namespace zop::json_host
