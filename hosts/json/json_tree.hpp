#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "generator/host_model.hpp"
#include "hosts/json/json_objects.hpp"

namespace zop::json_host {

// The tree of the model file and its node collection. Nodes are stored flat,
// so no depth of tree makes building or destroying it recurse; every node
// handle shares ownership of the whole tree. Keys are read where they lie in
// the document, which the tree keeps.
class JsonTree : public NodeCollection, public std::enable_shared_from_this<JsonTree> {
 public:
  static std::shared_ptr<JsonTree> create(DocumentRef document) {
    return std::shared_ptr<JsonTree>(new JsonTree(std::move(document)));
  }

  // Adds a node as the child at `position` of `parent` (none: the root),
  // with room for `children` children of its own; returns its index.
  std::size_t add(std::string_view key, std::optional<std::size_t> parent, std::size_t position, std::size_t children);
  void designate(std::size_t node, std::size_t designated_child);
  std::optional<std::size_t> find(std::string_view key) const;
  std::size_t parent_of(std::size_t node) const { return nodes_[node].parent; }
  std::size_t position_in_parent(std::size_t node) const { return nodes_[node].position; }

  NodeRef Item(const Text& key) override;

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  class Node : public TreeNode {
   public:
    Node(JsonTree& tree, std::string_view key, std::uint32_t parent, std::uint32_t position)
        : tree(tree), key(key), parent(parent), position(position) {}
    Text Key() override;
    NodeRef Parent() override;
    std::int32_t Children() override { return static_cast<std::int32_t>(children_count); }
    NodeRef Child() override;
    NodeRef Next() override;
    NodeRef DesignatedChild() override;

    JsonTree& tree;
    std::string_view key;
    std::uint32_t parent;
    std::uint32_t position;  // among the parent's children
    std::uint32_t children_begin = 0;  // in JsonTree::children_
    std::uint32_t children_count = 0;
    std::uint32_t designated = kNone;
  };

  explicit JsonTree(DocumentRef document) : document_(std::move(document)) {}
  NodeRef handle(std::size_t index);
  NodeRef child(const Node& parent, std::size_t position);

  DocumentRef document_;
  std::deque<Node> nodes_;
  std::vector<std::uint32_t> children_;  // each node's children, side by side
  std::unordered_map<std::string_view, std::uint32_t> by_key_;
};

}  // namespace zop::json_host
