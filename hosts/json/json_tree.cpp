/*
 * Holds the model's node tree in flat arrays: nodes by index, and each node's children as one
 * reserved run of the `children_` array. add must be called for a parent before its children, each
 * child giving its position in the parent's run. NodeRef handles point into `nodes_`, so nodes
 * must all be added before any handle is made.
 */
#include "hosts/json/json_tree.hpp"

#include "automation/error.hpp"
#include "automation/message_text.hpp"
#include "hosts/json/utf8_text.hpp"

namespace zop::json_host {

std::size_t JsonTree::add(std::string_view key, std::optional<std::size_t> parent, std::size_t position,
                          std::size_t children) {
  const auto index = static_cast<std::uint32_t>(nodes_.size());
  // emplace keeps an existing entry, so a repeated key would still find the first node; the reader
  // refuses repeated keys before calling.
  by_key_.emplace(key, index);
  Node& node = nodes_.emplace_back(*this, key, parent ? static_cast<std::uint32_t>(*parent) : kNone,
                                   static_cast<std::uint32_t>(position));
  node.children_begin = static_cast<std::uint32_t>(children_.size());
  node.children_count = static_cast<std::uint32_t>(children);
  // The new slots are filled in as each child is added with its position.
  children_.resize(children_.size() + children);
  // The parent must already be added and `position` must be below its child count.
  if (parent) children_[nodes_[*parent].children_begin + position] = index;
  return index;
}

void JsonTree::designate(std::size_t node, std::size_t designated_child) {
  nodes_[node].designated = static_cast<std::uint32_t>(designated_child);
}

std::optional<std::size_t> JsonTree::find(std::string_view key) const {
  const auto found = by_key_.find(key);
  if (found == by_key_.end()) return std::nullopt;
  return found->second;
}

NodeRef JsonTree::Item(const Text& key) {
  const auto index = find(text_to_utf8(key));
  if (!index) raise(kInvalidProcedureCall, u"no node " + quoted(key) + u" in the tree");
  return handle(*index);
}

// Built from the tree's own shared owner and the node's address, so the handle is tied to the
// tree.
NodeRef JsonTree::handle(std::size_t index) { return NodeRef(shared_from_this(), &nodes_[index]); }

NodeRef JsonTree::child(const Node& parent, std::size_t position) {
  // A position past the last child gives a null handle, which ends a walk of siblings.
  return position < parent.children_count ? handle(children_[parent.children_begin + position]) : nullptr;
}

Text JsonTree::Node::Key() { return utf8_to_text(key); }

NodeRef JsonTree::Node::Parent() { return parent == kNone ? nullptr : tree.handle(parent); }

NodeRef JsonTree::Node::Child() { return tree.child(*this, 0); }

// The root has no siblings; for the last child, position + 1 is past the end, so child returns
// null.
NodeRef JsonTree::Node::Next() { return parent == kNone ? nullptr : tree.child(tree.nodes_[parent], position + 1); }

NodeRef JsonTree::Node::DesignatedChild() { return designated == kNone ? nullptr : tree.handle(designated); }

}  // namespace zop::json_host
