// Scene objects: the nodes of the scene tree, with a transform, children and components.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/component_cast.h"
#include "platform/handle.h"
#include "platform/vector.h"

namespace platform {

class Scene;

// Position, rotation about the view axis (degrees, counter-clockwise) and scale, relative to the parent.
struct Transform {
  Vector3 position;
  float rotation = 0.0f;
  Vector3 scale{1.0f, 1.0f, 1.0f};
};

// The rectangle of a user-interface object, relative to its parent: `position` is the offset of
// its pivot point from the parent's pivot point, or, with an `anchor`, from that point of the
// parent's rectangle (a fraction of its size from its bottom-left corner: (0.5, 1) the middle
// of its top edge), so that an object can keep to an edge of a parent whose size changes.
struct RectGeometry {
  Vector2 position;
  Vector2 size;
  Vector2 pivot{0.5f, 0.5f};
  std::optional<Vector2> anchor = std::nullopt;
};

// A node of the scene tree. Objects are created by their parent (CreateChild) and destroyed
// through the scene (Scene::Destroy at the end of the frame, Scene::DestroyImmediate at once).
// Active in the hierarchy means active with every ancestor active.
class SceneObject : public Trackable {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Scene& GetScene() const { return *scene_; }
  // The path of names from the scene's root, "Panels/Save" (the root itself gives "").
  std::string Path() const;

  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  // Activating runs OnCreate/OnEnable of the components that become active; deactivating runs
  // OnDisable and ends their routines.
  void SetActive(bool active);

  // --- hierarchy
  SceneObject* Parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  SceneObject& Child(std::size_t index) const { return *children_.at(index); }
  SceneObject& CreateChild(std::string name);
  // Moves this object to the end of newParent's children, keeping its local transform.
  void SetParent(SceneObject& newParent);
  bool IsDescendantOf(const SceneObject& ancestor) const;
  std::size_t SiblingIndex() const;
  // Moves the object among its siblings; an index past the end makes it the last one.
  void SetSiblingIndex(std::size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Makes `last` (children of this object, each once) the last children, in that order; the
  // other children keep their order before them. std::logic_error, changing nothing, when one is
  // not a child or comes twice.
  void MoveChildrenToEnd(const std::vector<SceneObject*>& last);
  // The first direct child of that name, or nullptr.
  SceneObject* FindChild(std::string_view name) const;
  // Follows a path of child names separated by '/', "" being this object; nullptr when absent.
  SceneObject* FindPath(std::string_view path) const;
  // Depth first, pre-order: each child is compared before its own subtree is searched.
  SceneObject* FindDescendant(std::string_view name) const;
  // Calls the action on each direct child, first to last (or last to first). Adding, removing or
  // reordering this object's children during the walk is an error (std::logic_error naming both
  // objects); use Scene::Destroy, which takes effect at the end of the frame. Last to first, the
  // action may remove the one child it was given (DestroyImmediate), which the walk is safe for.
  enum class WalkOrder { FirstToLast, LastToFirst };
  void ForEachChild(const std::function<void(SceneObject&)>& action, WalkOrder order = WalkOrder::FirstToLast);

  // --- components
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* added = component.get();
    AttachComponent(std::move(component));
    return added;
  }
  Component* AttachComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  template <typename T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* match = ComponentCast<T>(component.get()); match && !component->IsDestroyed()) return match;
    }
    return nullptr;
  }
  // The first enabled, live T on this object (whether the object is active or not), or nullptr.
  template <typename T>
  T* GetEnabledComponent() const {
    for (const auto& component : components_) {
      if (auto* match = ComponentCast<T>(component.get()); match && match->Enabled() && !match->IsDestroyed()) {
        return match;
      }
    }
    return nullptr;
  }
  // The first T on this object or below it (depth first); inactive objects only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  // Every T on this object and below it, depth first, inactive objects included.
  template <typename T>
  void CollectComponents(std::vector<T*>& into) const {
    for (const auto& component : components_) {
      if (auto* match = ComponentCast<T>(component.get()); match && !component->IsDestroyed()) into.push_back(match);
    }
    for (const auto& child : children_) child->CollectComponents(into);
  }

  // --- geometry
  Transform& LocalTransform() { return transform_; }
  const Transform& LocalTransform() const { return transform_; }
  Vector3 WorldPosition() const;
  void SetWorldPosition(Vector3 position);
  // Maps a point of this object's local space to world space (parent chain applied).
  Vector3 LocalToWorld(Vector3 point) const;
  Vector3 WorldToLocal(Vector3 point) const;
  bool HasRect() const { return hasRect_; }
  RectGeometry& Rect() {
    hasRect_ = true;
    return rect_;
  }
  const RectGeometry& Rect() const { return rect_; }

  bool IsBeingDestroyed() const { return dying_; }
  // Scene::Destroy was asked for it, or its destruction runs.
  bool IsDestroyPending() const { return dying_ || destroyQueued_; }

 private:
  friend class Scene;
  void GuardChildrenChange(std::string_view change, const SceneObject& other) const;
  std::unique_ptr<SceneObject> DetachChild(SceneObject& child);

  Scene* scene_;
  std::string name_;
  bool active_ = true;
  bool dying_ = false;
  bool destroyQueued_ = false;
  const SceneObject* removableDuringWalk_ = nullptr;  // the child a last-to-first walk is at
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
  bool hasRect_ = false;
  RectGeometry rect_;
  int walkDepth_ = 0;
};

}  // namespace platform
