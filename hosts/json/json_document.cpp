#include "hosts/json/json_document.hpp"

#include <optional>
#include <vector>

#include "hosts/json/json_model.hpp"

namespace zop::json_host {
namespace {

using nlohmann::json;

// "file:line:column" of the byte at `offset` (the last byte read when the
// parser stopped).
std::string place(std::string_view text, std::size_t offset, const std::string& source) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return source + ":" + std::to_string(line) + ":" + std::to_string(column);
}

std::string pointer_escaped(const std::string& name) {
  std::string out;
  for (char c : name) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return out;
}

// Builds the document from the parser's events, as the library's own builder
// does, and also refuses an object member given twice, which the library
// would silently let the last one win.
class DocumentBuilder {
 public:
  DocumentBuilder(json& root, std::string_view text, const std::string& source)
      : root_(root), text_(text), source_(source) {}

  bool null() { return add(nullptr); }
  bool boolean(bool value) { return add(value); }
  bool number_integer(json::number_integer_t value) { return add(value); }
  bool number_unsigned(json::number_unsigned_t value) { return add(value); }
  bool number_float(json::number_float_t value, const json::string_t&) { return add(value); }
  bool string(json::string_t& value) { return add(std::move(value)); }
  bool binary(json::binary_t&) { return false; }  // JSON text has none

  bool start_object(std::size_t) { return open(json::value_t::object); }
  bool start_array(std::size_t) { return open(json::value_t::array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(json::string_t& name) {
    Frame& frame = open_.back();
    auto [member, added] = frame.container->get_ref<json::object_t&>().emplace(std::move(name), nullptr);
    frame.member_name = &member->first;
    if (!added) {
      error_ = source_ + ": at " + path() + ": the member \"" + member->first + "\" is given twice";
      return false;
    }
    slot_ = &member->second;
    return true;
  }

  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) {
    std::string reason = error.what();
    if (const auto colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
    constexpr int kNumberOverflow = 406;
    if (error.id == kNumberOverflow) {  // named where the number begins
      error_ = place(text_, position + 1 - token.size(), source_) + ": the number " + token + " is too large";
    } else {
      error_ = place(text_, position, source_) + ": not valid JSON: " + reason;
    }
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  struct Frame {
    json* container;
    const std::string* member_name;  // the object member being read
  };

  // Puts a value where the next one goes: the root, the member just named,
  // or the end of the open array.
  json& place_value(json&& value) {
    if (open_.empty()) return root_ = std::move(value);
    json& container = *open_.back().container;
    if (container.is_array()) {
      container.get_ref<json::array_t&>().push_back(std::move(value));
      return container.get_ref<json::array_t&>().back();
    }
    return *slot_ = std::move(value);
  }

  bool add(json&& value) {
    place_value(std::move(value));
    return true;
  }

  bool open(json::value_t kind) {
    json& container = place_value(json(kind));
    open_.push_back({&container, nullptr});
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

  // The JSON path of the member being read, for a message.
  std::string path() const {
    std::string out;
    for (const Frame& frame : open_) {
      if (frame.container->is_array()) {
        out += "/" + std::to_string(frame.container->size() - 1);
      } else if (frame.member_name && &frame != &open_.back()) {
        out += "/" + pointer_escaped(*frame.member_name);
      }
    }
    return out.empty() ? "/" : out;
  }

  json& root_;
  std::string_view text_;
  const std::string& source_;
  std::vector<Frame> open_;
  json* slot_ = nullptr;
  std::string error_;
};

}  // namespace

json parse_document(std::string_view text, const std::string& source) {
  json document;
  DocumentBuilder builder(document, text, source);
  if (!json::sax_parse(text.begin(), text.end(), &builder)) throw ModelError(builder.error());
  return document;
}

}  // namespace zop::json_host
