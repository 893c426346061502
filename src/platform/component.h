// The base of every component: the lifecycle handlers and routines owned by the component.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/connection.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace platform {

class FieldVisitor;
class Scene;
class SceneObject;

// A component lives on one scene object and is driven by the scene through these handlers,
// in this order:
//
//   OnCreate    once, the first time its object is active in the hierarchy (at once when it is
//               added to an active object; for a loaded scene or template, after every field and
//               reference of the whole tree is set)
//   OnEnable    after OnCreate, and each time it becomes enabled while its object is active in
//               the hierarchy
//   Start       once, in the first frame in which it is enabled, before any Update of that frame
//   FixedUpdate every fixed step (0.02 s of game time), from the frame after Start
//   Update      every frame while enabled, in the order the components were created
//   OnDisable   when it is disabled or its object leaves the active hierarchy; and before
//               OnDestroy if it was enabled
//   OnDestroy   once, when it or its object is destroyed (only if OnCreate ran)
//
// Leaving the active hierarchy or being destroyed ends every routine the component owns,
// without resuming them. Disabling the component alone does not. Connections the component
// keeps (KeepConnection) are disconnected when it is destroyed, after OnDestroy, whether or not
// OnCreate ever ran.
class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& Object() const { return *object_; }
  Scene& GetScene() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const { return enabledNow_; }
  bool IsDestroyed() const { return destroyed_; }

  // Starts a routine owned by this component and runs it up to its first wait. Refused, with an
  // error line in the diagnostic log, when the object is not active in the hierarchy.
  RoutineHandle StartRoutine(Routine routine);

  // Keeps a subscription for the component's life: it is disconnected when the component is
  // destroyed. Returns its index for DisconnectKept.
  std::size_t KeepConnection(Connection connection);
  // Disconnects one kept connection early; nothing for an index already disconnected.
  void DisconnectKept(std::size_t index);

  // The type name under which the component registry knows this component ("" when unregistered).
  const std::string& TypeName() const { return typeName_; }

  // Lists the fields a scene file may set; components with no such fields keep the default.
  virtual void DescribeFields(FieldVisitor& visitor);

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update(float deltaTime) { (void)deltaTime; }
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Scene;
  friend class ComponentRegistry;

  SceneObject* object_ = nullptr;
  std::string typeName_;
  std::vector<Connection> connections_;
  std::size_t creationIndex_ = 0;
  std::size_t typeSlot_ = 0;        // its place among the scene's components of its type
  std::uint8_t frameHandlers_ = 0;  // Scene::FrameHandler bits of its class
  bool enabled_ = true;
  bool created_ = false;
  bool enabledNow_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
};

}  // namespace platform
