#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zop::json_host {

// A parsed JSON text, kept compact: every text in one buffer, every object's
// members (sorted by name) and every array's elements in one array each.
// A model file is held in about its own size, so no second copy of the
// model is needed beside it.
class JsonDocument {
 public:
  enum class Kind : std::uint8_t { null, boolean, integer, unsigned_integer, floating, text, object, array };

  struct Value {
    Kind kind = Kind::null;
    bool boolean = false;
    std::uint32_t count = 0;  // bytes of a text, members of an object, elements of an array
    union {
      std::int64_t integer;
      std::uint64_t unsigned_integer;
      double floating;
      std::uint64_t offset = 0;  // where a text, members or elements begin
    };
  };

  struct Member {
    std::uint32_t name_offset;
    std::uint32_t name_size;
    Value value;
  };

  template <typename T>
  struct Range {
    const T* first;
    const T* last;
    const T* begin() const { return first; }
    const T* end() const { return last; }
    std::size_t size() const { return static_cast<std::size_t>(last - first); }
  };

  const Value& root() const { return root_; }
  std::string_view text(const Value& text) const { return {texts_.data() + text.offset, text.count}; }
  std::string_view name(const Member& member) const { return {texts_.data() + member.name_offset, member.name_size}; }
  Range<Member> members(const Value& object) const;
  Range<Value> elements(const Value& array) const;
  // The member `name` of `object`, or null.
  const Value* find(const Value& object, std::string_view name) const;

 private:
  friend class DocumentBuilder;
  Value root_;
  std::string texts_;
  std::vector<Member> members_;
  std::vector<Value> elements_;
};

// Parses the UTF-8 JSON text of the model file `source`. Raises ModelError
// naming the file and the place for text that is not JSON, for a number too
// large for a double (line and column) and for an object that gives the same
// member twice (its JSON path).
JsonDocument parse_document(std::string_view text, const std::string& source);

// A member name as a step of a JSON path in a message ("/" and "~" escaped
// as JSON paths escape them, "\\" doubled as messages need).
std::string pointer_escaped(std::string_view name);

}  // namespace zop::json_host
