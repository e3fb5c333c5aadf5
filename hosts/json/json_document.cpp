#include "hosts/json/json_document.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "automation/message_text.hpp"
#include "hosts/json/model_error.hpp"
#include "hosts/json/utf8_text.hpp"

namespace zop::json_host {
namespace {

using nlohmann::json;
using Kind = JsonDocument::Kind;
using Value = JsonDocument::Value;
using Member = JsonDocument::Member;

// "file:line:column" of the byte at `offset` (1-based).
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

}  // namespace

// Builds the document from the parser's events. An object's members wait on
// a stack until the object ends; then they are sorted by name, checked for a
// name given twice, and stored together.
class DocumentBuilder {
 public:
  DocumentBuilder(JsonDocument& document, std::string_view text, const std::string& source)
      : document_(document), text_(text), source_(source) {
    document_.texts_.reserve(text.size());  // texts never take more bytes than the JSON that writes them
  }

  bool null() { return complete(Value{}); }
  bool boolean(bool flag) {
    Value value;
    value.kind = Kind::boolean;
    value.boolean = flag;
    return complete(value);
  }
  bool number_integer(json::number_integer_t number) {
    Value value;
    value.kind = Kind::integer;
    value.integer = number;
    return complete(value);
  }
  bool number_unsigned(json::number_unsigned_t number) {
    Value value;
    value.kind = Kind::unsigned_integer;
    value.unsigned_integer = number;
    return complete(value);
  }
  bool number_float(json::number_float_t number, const json::string_t&) {
    Value value;
    value.kind = Kind::floating;
    value.floating = number;
    return complete(value);
  }
  bool string(json::string_t& text) {
    Value value;
    value.kind = Kind::text;
    return store_text(text, value.offset, value.count) && complete(value);
  }
  bool binary(json::binary_t&) { return false; }  // JSON text has none

  bool start_object(std::size_t) {
    open_.push_back({Kind::object, members_.size(), 0});
    return true;
  }
  bool key(json::string_t& name) {
    Member member{0, 0, Value{}};
    if (!store_name(name, member)) return false;
    open_.back().current = members_.size();
    members_.push_back(member);
    return true;
  }
  bool end_object() {
    const Frame frame = open_.back();
    const auto first = members_.begin() + static_cast<std::ptrdiff_t>(frame.start);
    std::stable_sort(first, members_.end(),
                     [this](const Member& a, const Member& b) { return name(a) < name(b); });
    const auto twice = std::adjacent_find(first, members_.end(),
                                          [this](const Member& a, const Member& b) { return name(a) == name(b); });
    if (twice != members_.end()) {
      open_.pop_back();
      error_ = source_ + ": at " + path() + ": the member " + quoted_utf8(name(*twice)) + " is given twice";
      return false;
    }
    return close(Kind::object, members_, document_.members_);
  }

  bool start_array(std::size_t) {
    open_.push_back({Kind::array, elements_.size(), 0});
    return true;
  }
  bool end_array() { return close(Kind::array, elements_, document_.elements_); }

  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) {
    constexpr int kNumberOverflow = 406;
    if (error.id == kNumberOverflow) {  // named where the number begins
      error_ = place(text_, position + 1 - token.size(), source_) + ": the number " + token + " is too large";
      return false;
    }
    std::string reason = error.what();
    if (const auto colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
    error_ = place(text_, position, source_) + ": not valid JSON: " + reason;
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  struct Frame {
    Kind kind;
    std::size_t start;    // the first of its members or elements on the stack
    std::size_t current;  // an object's member being read
  };

  std::string_view name(const Member& member) const {
    return std::string_view(document_.texts_).substr(member.name_offset, member.name_size);
  }

  // Texts are counted in 32 bits: a model of 4 GiB of text is refused.
  bool store_text(const std::string& text, std::uint64_t& offset, std::uint32_t& size) {
    if (document_.texts_.size() + text.size() > std::numeric_limits<std::uint32_t>::max()) {
      error_ = source_ + ": the model holds more than 4 GiB of text";
      return false;
    }
    offset = document_.texts_.size();
    size = static_cast<std::uint32_t>(text.size());
    document_.texts_ += text;
    return true;
  }

  // Member names repeat on every object ("ItemStyleStringDyn", ...): the
  // first few thousand distinct ones are stored once and shared.
  bool store_name(const std::string& name, Member& member) {
    constexpr std::size_t kSharedNames = 4096;
    if (const auto shared = names_.find(name); shared != names_.end()) {
      member.name_offset = shared->second;
      member.name_size = static_cast<std::uint32_t>(name.size());
      return true;
    }
    std::uint64_t offset = 0;
    if (!store_text(name, offset, member.name_size)) return false;
    member.name_offset = static_cast<std::uint32_t>(offset);
    if (names_.size() < kSharedNames) names_.emplace(name, member.name_offset);
    return true;
  }

  // Moves the members or elements of the innermost open container, waiting
  // on `pending`, to their place in `stored`, and completes the container.
  template <typename Part>
  bool close(Kind kind, std::vector<Part>& pending, std::vector<Part>& stored) {
    const std::size_t start = open_.back().start;
    Value value;
    value.kind = kind;
    value.count = static_cast<std::uint32_t>(pending.size() - start);
    value.offset = stored.size();
    stored.insert(stored.end(), pending.begin() + static_cast<std::ptrdiff_t>(start), pending.end());
    pending.resize(start);
    open_.pop_back();
    return complete(value);
  }

  // A finished value goes to the member just named, the open array or the root.
  bool complete(const Value& value) {
    if (open_.empty()) {
      document_.root_ = value;
    } else if (open_.back().kind == Kind::object) {
      members_[open_.back().current].value = value;
    } else {
      elements_.push_back(value);
    }
    return true;
  }

  // The JSON path of the value being read, for a message.
  std::string path() const {
    std::string out;
    for (const Frame& frame : open_) {
      if (frame.kind == Kind::array) {
        out += "/" + std::to_string(elements_.size() - frame.start);
      } else {
        out += "/" + pointer_escaped(name(members_[frame.current]));
      }
    }
    return out.empty() ? "/" : out;
  }

  JsonDocument& document_;
  std::string_view text_;
  const std::string& source_;
  std::vector<Frame> open_;
  std::vector<Member> members_;  // of the open objects
  std::vector<Value> elements_;  // of the open arrays
  std::unordered_map<std::string, std::uint32_t> names_;
  std::string error_;
};

JsonDocument::Range<Member> JsonDocument::members(const Value& object) const {
  const Member* first = members_.data() + object.offset;
  return {first, first + object.count};
}

JsonDocument::Range<Value> JsonDocument::elements(const Value& array) const {
  const Value* first = elements_.data() + array.offset;
  return {first, first + array.count};
}

const Value* JsonDocument::find(const Value& object, std::string_view wanted) const {
  const Range<Member> all = members(object);
  const Member* found = std::lower_bound(all.begin(), all.end(), wanted,
                                         [this](const Member& member, std::string_view n) { return name(member) < n; });
  return found != all.end() && name(*found) == wanted ? &found->value : nullptr;
}

JsonDocument parse_document(std::string_view text, const std::string& source) {
  JsonDocument document;
  DocumentBuilder builder(document, text, source);
  if (!json::sax_parse(text.begin(), text.end(), &builder)) throw ModelError(builder.error());
  return document;
}

std::string pointer_escaped(std::string_view name) {
  std::string out;
  for (char c : name) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return backslashes_escaped(out);
}

}  // namespace zop::json_host
