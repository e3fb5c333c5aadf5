// The floor of `zopdrupal generate`: the work no implementation can avoid.
// It reads the model file, parses it once, makes the host reads and writes
// that the walk must make (every property the walk reads, a StyleID written
// per node and per shown header or footer) and writes the script's bytes.
// The script is handed over ready-made, as a file read before the model.
//
//   generation_floor MODEL SCRIPT OUTPUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

std::string read_file(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Reads each named property, as the walk reads it, and counts its text.
std::size_t read_properties(const json& object, std::initializer_list<const char*> names) {
  std::size_t characters = 0;
  for (const char* name : names) {
    const auto found = object.find(name);
    if (found != object.end() && found->is_string()) characters += found->get_ref<const std::string&>().size();
  }
  return characters;
}

std::size_t visit(json& menus, const std::string& key) {
  json& menu = menus[key];
  std::size_t characters = key.size();
  if (key[0] == 'I') {
    characters += read_properties(menu, {"ItemStyleStringDyn", "settings", "DynamicJS", "DynamicJSscript0",
                                         "DynamicJSscript1", "DynamicJSscript2"});
  } else {
    for (const char* part : {"HeaderItem", "FooterItem"}) {
      const auto shown = menu.find(std::string(part, 6) + "Show");
      if (shown == menu.end() || !shown->is_boolean() || !shown->get<bool>()) continue;
      characters += read_properties(menu[part], {"ItemStyleStringDyn"});
      menu[part]["StyleID"] = 1;
    }
    characters += read_properties(menu, {"GroupStyleStringDyn", "settings", "DynamicJS"});
  }
  menu["StyleID"] = 1;
  return characters;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: generation_floor MODEL SCRIPT OUTPUT\n";
    return 2;
  }
  const std::string script = read_file(argv[2]);
  json model = json::parse(read_file(argv[1]));
  json& menus = model["menus"];
  std::size_t characters = 0;
  std::vector<const json*> pending{&model["tree"]};
  while (!pending.empty()) {
    const json& node = *pending.back();
    pending.pop_back();
    characters += visit(menus, node["key"].get_ref<const std::string&>());
    if (const auto children = node.find("children"); children != node.end()) {
      for (auto child = children->rbegin(); child != children->rend(); ++child) pending.push_back(&*child);
    }
  }
  std::FILE* out = std::fopen(argv[3], "wb");
  if (!out || std::fwrite(script.data(), 1, script.size(), out) != script.size() || std::fclose(out) != 0) return 3;
  return characters == 0 ? 1 : 0;
}
