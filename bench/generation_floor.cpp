// The floor of `zopdrupal generate`: the work no implementation can avoid.
// It reads the model file, parses it once with the command's own parse (the
// compact document of hosts/json, the cheapest parse the project has), makes
// the host reads and writes that the walk must make and writes the script's
// bytes. A read finds the property's value where it lies and takes its text
// as UTF-8 bytes, with no copy; a write records a StyleID by object. The
// script is handed over ready-made, as a file read before the model.
//
//   generation_floor MODEL SCRIPT OUTPUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/json/json_document.hpp"

namespace {

using zop::json_host::JsonDocument;
using Value = JsonDocument::Value;

std::string read_file(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

class Walk {
 public:
  explicit Walk(const JsonDocument& json) : json_(json), menus_(*json.find(json.root(), "menus")) {}

  // The named styles that seed the style numbers, then the tree in the walk's
  // order (depth first, children in order).
  void run() {
    const Value& styles = *json_.find(json_.root(), "styles");
    for (const auto& style : json_.members(styles)) {
      read(style.value, {"GroupStyleStringDyn", "ItemStyleStringDyn"});
      for (const char* part : {"HeaderItem", "FooterItem"}) {
        if (const Value* item = json_.find(style.value, part)) read(*item, {"ItemStyleStringDyn"});
      }
    }
    std::vector<const Value*> pending{json_.find(json_.root(), "tree")};
    while (!pending.empty()) {
      const Value& node = *pending.back();
      pending.pop_back();
      visit(json_.text(*json_.find(node, "key")));
      if (const Value* children = json_.find(node, "children")) {
        const auto all = json_.elements(*children);
        for (auto child = all.end(); child != all.begin();) pending.push_back(--child);
      }
    }
  }

  // What the reads took, so that no read can be left out.
  std::size_t characters() const { return characters_; }
  std::size_t writes() const { return style_ids_.size(); }

 private:
  void visit(std::string_view key) {
    const Value& menu = *json_.find(menus_, key);
    characters_ += key.size();
    if (key[0] == 'I') {
      read(menu, {"ItemStyleStringDyn", "settings", "DynamicJS", "DynamicJSscript0", "DynamicJSscript1",
                  "DynamicJSscript2"});
    } else {
      for (const auto [shown, part] : {std::pair{"HeaderShow", "HeaderItem"}, std::pair{"FooterShow", "FooterItem"}}) {
        const Value* flag = json_.find(menu, shown);
        if (!flag || !flag->boolean) continue;
        const Value& item = *json_.find(menu, part);
        read(item, {"ItemStyleStringDyn"});
        write_style_id(item);
      }
      read(menu, {"GroupStyleStringDyn", "settings", "DynamicJS"});
    }
    write_style_id(menu);
  }

  void read(const Value& object, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const Value* value = json_.find(object, name);
      if (value && value->kind == JsonDocument::Kind::text) characters_ += json_.text(*value).size();
    }
  }

  void write_style_id(const Value& object) { style_ids_.emplace_back(&object, 1); }

  const JsonDocument& json_;
  const Value& menus_;
  std::size_t characters_ = 0;
  std::vector<std::pair<const Value*, int>> style_ids_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: generation_floor MODEL SCRIPT OUTPUT\n";
    return 2;
  }
  const std::string script = read_file(argv[2]);
  const std::string model_text = read_file(argv[1]);
  const JsonDocument json = zop::json_host::parse_document(model_text, argv[1]);
  Walk walk(json);
  walk.run();
  std::FILE* out = std::fopen(argv[3], "wb");
  if (!out || std::fwrite(script.data(), 1, script.size(), out) != script.size() || std::fclose(out) != 0) return 3;
  return walk.characters() == 0 || walk.writes() == 0 ? 1 : 0;
}
