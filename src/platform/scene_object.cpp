// Scene objects: hierarchy edits, lookups, activation and transforms.
#include "platform/scene_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <unordered_map>

#include <fmt/format.h>

#include "platform/component_registry.h"
#include "platform/scene.h"

namespace platform {
namespace {

// Scoped marker of a walk over an object's children.
class ChildrenWalk {
 public:
  // Counts depth instead of setting a flag, so the end of a nested walk over the same object does
  // not lift the guard of the outer one.
  explicit ChildrenWalk(int& depth) : depth_(depth) { ++depth_; }
  // Runs on exceptions too, so a throwing action does not leave the children locked.
  ~ChildrenWalk() { --depth_; }
  // A copy would lower the depth a second time.
  ChildrenWalk(const ChildrenWalk&) = delete;
  ChildrenWalk& operator=(const ChildrenWalk&) = delete;

 private:
  int& depth_;
};

// Turns the point about the z axis and leaves z alone: (1, 0) by 90 degrees gives (0, 1).
Vector3 Rotate(Vector3 point, float degrees) {
  // Returns the exact input, free of rounding.
  if (degrees == 0.0f) return point;
  const double radians = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  return {static_cast<float>(point.x * c - point.y * s), static_cast<float>(point.x * s + point.y * c), point.z};
}

}  // namespace

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::Path() const {
  // The root's own name is never part of a path: a child "Panels" of the root has the path
  // "Panels", and its child "Save" has "Panels/Save".
  if (parent_ == nullptr) return "";
  const std::string parentPath = parent_->Path();
  return parentPath.empty() ? name_ : parentPath + "/" + name_;
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
    if (!object->active_) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (active_ == active) return;
  // Set before the refresh, so that ActiveInHierarchy already gives the new answer when the scene
  // looks at the subtree.
  active_ = active;
  if (!dying_) scene_->RefreshSubtree(*this);
}

SceneObject& SceneObject::CreateChild(std::string name) {
  auto child = std::make_unique<SceneObject>(*scene_, std::move(name));
  // Checked before the list is touched; if it throws, the new child is simply destroyed.
  GuardChildrenChange("adding", *child);
  child->parent_ = this;
  children_.push_back(std::move(child));
  // The reference survives later growth of the list, because the list holds pointers and the
  // object itself does not move.
  return *children_.back();
}

void SceneObject::SetParent(SceneObject& newParent) {
  if (&newParent == parent_) {
    SetAsLastSibling();
    return;
  }
  if (parent_ == nullptr) throw std::logic_error(fmt::format("the root object '{}' cannot be moved", name_));
  // IsDescendantOf counts the object itself, so this also refuses making an object its own parent.
  // Either case would cut a loop off from the root.
  if (newParent.IsDescendantOf(*this)) {
    throw std::logic_error(
        fmt::format("'{}' cannot become a child of its own descendant '{}'", name_, newParent.name_));
  }
  // Both guards, this one and the one in DetachChild, run before anything moves, so a refused move
  // leaves the tree unchanged.
  newParent.GuardChildrenChange("adding", *this);
  // Must be taken under the old parent, to compare with the state under the new one.
  const bool wasActive = ActiveInHierarchy();
  std::unique_ptr<SceneObject> self = parent_->DetachChild(*this);
  // DetachChild cleared parent_, so it is set again before ActiveInHierarchy is asked. The local
  // transform is kept, which means the world position may change.
  parent_ = &newParent;
  newParent.children_.push_back(std::move(self));
  if (wasActive != ActiveInHierarchy()) scene_->RefreshSubtree(*this);
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
  for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
    if (object == &ancestor) return true;
  }
  return false;
}

std::size_t SceneObject::SiblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return i;
  }
  return 0;
}

void SceneObject::SetSiblingIndex(std::size_t index) {
  if (parent_ == nullptr) return;
  parent_->GuardChildrenChange("reordering", *this);
  auto& siblings = parent_->children_;
  const std::size_t current = SiblingIndex();
  // Clamps a too large index to the last place. The list holds at least this object, so the
  // subtraction cannot wrap.
  index = std::min(index, siblings.size() - 1);
  if (index == current) return;
  std::unique_ptr<SceneObject> self = std::move(siblings[current]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(current));
  // index is the final position, counted after the removal: in A B C D, moving A to 2 first leaves
  // B C D and then gives B C A D.
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

// Puts the given children last, in the order given, and keeps the others in their order: A B C D
// with {C, A} becomes B D C A. One pass replaces a series of single moves.
void SceneObject::MoveChildrenToEnd(const std::vector<SceneObject*>& last) {
  GuardChildrenChange("reordering", last.empty() ? *this : *last.front());
  std::unordered_map<const SceneObject*, std::size_t> wanted;
  wanted.reserve(last.size());
  for (std::size_t i = 0; i < last.size(); ++i) {
    // Refuses null, children of another parent and duplicates before the list is changed, so a
    // throw leaves the order as it was.
    if (last[i] == nullptr || last[i]->parent_ != this || !wanted.emplace(last[i], i).second) {
      throw std::logic_error(fmt::format("'{}' cannot be moved among the children of '{}'",
                                         last[i] == nullptr ? std::string("?") : last[i]->name_, name_));
    }
  }
  std::vector<std::unique_ptr<SceneObject>> reordered;
  reordered.reserve(children_.size());
  std::vector<std::unique_ptr<SceneObject>> moved(last.size());
  for (std::unique_ptr<SceneObject>& child : children_) {
    const auto found = wanted.find(child.get());
    if (found == wanted.end()) {
      reordered.push_back(std::move(child));
    } else {
      // Placed by its position in last, not by where it stood among the children. Each slot gets
      // filled because the entries were checked to be distinct children.
      moved[found->second] = std::move(child);
    }
  }
  // The space was reserved above, so these pushes do not reallocate while children_ holds emptied
  // pointers.
  for (std::unique_ptr<SceneObject>& child : moved) reordered.push_back(std::move(child));
  children_ = std::move(reordered);
}

void SceneObject::SetAsLastSibling() {
  if (parent_ != nullptr) SetSiblingIndex(parent_->children_.size() - 1);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    // With equal names the first sibling wins, so later ones cannot be reached by path.
    if (child->name_ == name) return child.get();
  }
  return nullptr;
}

SceneObject* SceneObject::FindPath(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty() && current != nullptr) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    current = current->FindChild(part);
    // "A/B" looks up A, then B. A trailing slash leaves an empty rest and ends the walk at A, and
    // an empty path returns this object.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
    // Searches each child's whole subtree before the next child, so a deep match under the first
    // child wins over a direct child further on.
    if (SceneObject* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

void SceneObject::ForEachChild(const std::function<void(SceneObject&)>& action, WalkOrder order) {
  ChildrenWalk walk(walkDepth_);
  if (order == WalkOrder::FirstToLast) {
    for (std::size_t i = 0; i < children_.size(); ++i) action(*children_[i]);
  } else {
    // Saved so that a nested walk over the same object puts back the outer walk's removable child.
    const SceneObject* outer = removableDuringWalk_;
    // Goes from the back so that the visited child may be removed: of three children, removing the
    // one at index 2 leaves indexes 0 and 1 valid for the steps to come.
    for (std::size_t i = children_.size(); i > 0; --i) {
      if (i > children_.size()) continue;  // only the visited child may go, so this cannot happen
      SceneObject& child = *children_[i - 1];
      removableDuringWalk_ = &child;
      try {
        action(child);
      } catch (...) {
        removableDuringWalk_ = outer;
        throw;
      }
    }
    removableDuringWalk_ = outer;
  }
}

void SceneObject::GuardChildrenChange(std::string_view change, const SceneObject& other) const {
  if (walkDepth_ == 0) return;
  // Adding and reordering are refused in either direction. Only a walk from last to first names a
  // removable child.
  if (change == "removing" && &other == removableDuringWalk_) return;
  throw std::logic_error(
      fmt::format("the children of '{}' changed while they were being walked ({} '{}'); destroy with "
                  "Scene::Destroy, which takes effect at the end of the frame, or make the change after the walk",
                  Path().empty() ? name_ : Path(), change, other.name_));
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
  GuardChildrenChange("removing", child);
  auto found = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
  // Null when the object is not among the children. Otherwise the caller owns the result and must
  // keep it, or the subtree is destroyed.
  if (found == children_.end()) return nullptr;
  std::unique_ptr<SceneObject> detached = std::move(*found);
  children_.erase(found);
  detached->parent_ = nullptr;
  return detached;
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  if (dying_) throw std::logic_error(fmt::format("cannot add a component to '{}' while it is destroyed", name_));
  Component* added = component.get();
  added->object_ = this;
  // Filled in from the registry when missing, since references such as "Panels/Save#SavePanel" are
  // matched against this name.
  if (added->typeName_.empty()) added->typeName_ = ComponentRegistry::NameOf(*added);
  components_.push_back(std::move(component));
  // Comes after the owner and type name are set, so the scene receives a complete component.
  scene_->Register(*added);
  if (!scene_->BuildHeld()) scene_->RefreshComponent(*added);
  return added;
}

// Applies this object's transform first, then each ancestor's, always scale, rotation, position.
// With scale 2, rotation 90 and position (10, 0), the point (1, 0) becomes (2, 0), (0, 2), (10,
// 2).
Vector3 SceneObject::LocalToWorld(Vector3 point) const {
  for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
    const Transform& t = object->transform_;
    point = Rotate({point.x * t.scale.x, point.y * t.scale.y, point.z * t.scale.z}, t.rotation) + t.position;
  }
  return point;
}

Vector3 SceneObject::WorldToLocal(Vector3 point) const {
  std::vector<const SceneObject*> chain;
  for (const SceneObject* object = this; object != nullptr; object = object->parent_) chain.push_back(object);
  // Undoes LocalToWorld in reverse, from the root down, with the steps of each transform reversed
  // as well: (10, 2) becomes (0, 2), (2, 0), (1, 0) for the same transform.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Transform& t = (*it)->transform_;
    point = Rotate(point - t.position, -t.rotation);
    // A zero scale cannot be undone, so that coordinate becomes 0 and no division by zero takes
    // place.
    point = {t.scale.x != 0 ? point.x / t.scale.x : 0, t.scale.y != 0 ? point.y / t.scale.y : 0,
             t.scale.z != 0 ? point.z / t.scale.z : 0};
  }
  return point;
}

Vector3 SceneObject::WorldPosition() const {
  // The position is given in the parent's space, so the object's own rotation and scale play no
  // part.
  return parent_ == nullptr ? transform_.position : parent_->LocalToWorld(transform_.position);
}

void SceneObject::SetWorldPosition(Vector3 position) {
  // With a zero scale among the ancestors, WorldToLocal loses that coordinate and the requested
  // position may not be reached.
  transform_.position = parent_ == nullptr ? position : parent_->WorldToLocal(position);
}

}  // namespace platform
