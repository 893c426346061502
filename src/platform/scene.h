// The scene: the tree of objects, the game clock and the frame loop that drives them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/component_cast.h"
#include "platform/game_clock.h"
#include "platform/routine_scheduler.h"
#include "platform/scene_object.h"
#include "platform/tween.h"

namespace platform {

class Runtime;

// One scene of the game. It owns the root object (and so the whole tree), the clock, the
// routines and the tweens, and runs a frame in this order:
//
//   1. input: the input step given by the backend turns pending events into taps
//   2. fixed steps: FixedUpdate of every started component, once per 0.02 s of game time
//   3. Start of every enabled component not yet started, then Update(dt) of every enabled
//      component of an active object, both in creation order
//   4. routines whose wait is over resume, in the order they were started
//   5. tweens advance
//   6. objects and components marked with Destroy are destroyed
//
// Components created during a step are first updated in the next frame. Handlers and tween
// callbacks that throw are reported as error lines in the diagnostic log; the frame goes on.
//
// A scene is built on a runtime (platform/runtime.h), which must outlive it; while the scene runs
// a frame or a handler, its runtime is the current one.
class Scene {
 public:
  // A scene on the given runtime.
  explicit Scene(platform::Runtime& runtime, std::string rootName = "Scene");
  // A scene on the current runtime (Runtime::Current()).
  explicit Scene(std::string rootName = "Scene");
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene that static lookups search: the current runtime's newest scene still alive (when
  // it dies, the one built before it on that runtime is current again).
  static Scene* Current();
  // Makes this scene the one its runtime's static lookups search.
  void MakeCurrent();

  platform::Runtime& Runtime() { return runtime_; }
  const platform::Runtime& Runtime() const { return runtime_; }

  SceneObject& Root() { return *root_; }
  const SceneObject& Root() const { return *root_; }
  GameClock& Clock() { return clock_; }
  const GameClock& Clock() const { return clock_; }
  RoutineScheduler& Routines() { return routines_; }
  TweenRunner& Tweens() { return tweens_; }

  // Runs one frame of the given length.
  void Step(float deltaTime);
  // Runs frames of the headless frame time (1/60 s) until `seconds` of game time have passed.
  void Advance(double seconds);
  void RunFrames(int frames);

  void SetInputStep(std::function<void()> step) { inputStep_ = std::move(step); }

  // Destroy takes effect at the end of the frame; DestroyImmediate at once. Destroying the root
  // destroys its children only. Both are safe to call from the object's own handlers.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  void DestroyImmediate(SceneObject& object);
  void DestroyImmediate(Component& component);

  // Every component of type T in the scene, inactive objects included, depth first from the root.
  // (Answered from the scene's components by type, not by walking the tree.)
  template <typename T>
  std::vector<T*> FindAllComponents() const {
    std::vector<Component*> found = ComponentsOfKind(typeid(T), &IsA<T>);
    SortInTreeOrder(found);
    std::vector<T*> typed;
    typed.reserve(found.size());
    for (Component* component : found) typed.push_back(ComponentCast<T>(component));
    return typed;
  }
  // The first T depth first; only on objects active in the hierarchy unless asked.
  template <typename T>
  T* FindFirstComponent(bool includeInactive = false) const {
    return ComponentCast<T>(FirstInTreeOrder(ComponentsOfKind(typeid(T), &IsA<T>), includeInactive));
  }

  // Keeps the thing alive until the end of the frame (where Destroy takes effect), then drops it.
  void HoldUntilEndOfFrame(std::shared_ptr<const void> held) { heldUntilEndOfFrame_.push_back(std::move(held)); }

  // Puts the components of the object and of everything below it last in the frame order,
  // keeping their own order, as if they had been created now: like new components, they are
  // next updated in the next frame.
  void MoveToEndOfFrameOrder(SceneObject& object);

  // While a tree is being built (scene loading, templates), the handlers of new components wait;
  // ReleaseBuild runs them for the built subtree once everything is set.
  void HoldBuild() { ++buildHolds_; }
  void ReleaseBuild(SceneObject& builtRoot);
  bool BuildHeld() const { return buildHolds_ > 0; }

 private:
  friend class SceneObject;
  friend class Component;

  // The handlers of a component's class that the frame loop calls.
  enum FrameHandler : std::uint8_t { kFixedUpdate = 1, kStart = 2, kUpdate = 4 };
  static std::uint8_t FrameHandlersOf(Component& component);
  // Takes the destroyed component out of the frame order, the handler lists (their entries
  // become null until the end of the frame) and the components by type.
  void Unregister(Component& component);
  void EnterFrameOrder(Component& component);
  // False for a component not in the frame order.
  bool LeaveFrameOrder(Component& component);

  void Register(Component& component);
  template <typename T>
  static bool IsA(Component* component) {
    return ComponentCast<T>(component) != nullptr;
  }
  // The live components whose dynamic type passes `isA` (asked once per dynamic type), unordered.
  std::vector<Component*> ComponentsOfKind(const std::type_info& kind, bool (*isA)(Component*)) const;
  static void SortInTreeOrder(std::vector<Component*>& components);
  static Component* FirstInTreeOrder(const std::vector<Component*>& components, bool includeInactive);
  void RefreshSubtree(SceneObject& object);
  void RefreshComponent(Component& component);
  void DisableSubtree(SceneObject& object);
  void DestroyComponentsOfSubtree(SceneObject& object);
  void EndLifeOfSubtree(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void ProcessDestroyQueue();
  void CompactComponents();
  void CollectSubtreeComponents(SceneObject& object, std::vector<Component*>& into);
  template <typename Handler>
  void Invoke(Component& component, const char* handlerName, Handler&& handler);

  platform::Runtime& runtime_;
  GameClock clock_;
  RoutineScheduler routines_{clock_};
  TweenRunner tweens_;
  std::unique_ptr<SceneObject> root_;
  std::vector<Component*> components_;  // creation order; destroyed entries are null until compacted
  // The components, in creation order, whose class has a FixedUpdate or an Update, and those
  // with any handler not started yet: the frame loop visits only these. Null entries (destroyed
  // or moved) are compacted at the end of the frame.
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> updaters_;
  std::vector<Component*> unstarted_;
  bool componentGaps_ = false;
  // The live components by dynamic type, and per asked-for type the dynamic types that are one,
  // valid while no dynamic type gained its first live component since (typeGeneration_).
  std::unordered_map<const std::type_info*, std::vector<Component*>> byType_;
  std::size_t typeGeneration_ = 0;
  struct KindTypes {
    std::size_t generation = SIZE_MAX;
    std::vector<const std::vector<Component*>*> lists;
  };
  mutable std::unordered_map<const std::type_info*, KindTypes> kinds_;
  bool listGaps_ = false;
  std::vector<Handle<SceneObject>> objectsToDestroy_;
  std::vector<Handle<Component>> componentsToDestroy_;
  std::vector<std::unique_ptr<SceneObject>> destroyedObjects_;  // released at the end of the frame
  std::vector<std::unique_ptr<Component>> destroyedComponents_;
  std::vector<std::shared_ptr<const void>> heldUntilEndOfFrame_;
  std::function<void()> inputStep_;
  int buildHolds_ = 0;
  bool tearingDown_ = false;
};

}  // namespace platform
