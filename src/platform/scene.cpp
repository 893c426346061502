// The scene: lifecycle of components, deferred destruction and the frame loop.
#include "platform/scene.h"

#include <algorithm>
#include <exception>

#include "platform/diagnostic_log.h"
#include "platform/runtime.h"

namespace platform {
namespace {

// Handlers may add, move or destroy items while a caller walks the list, which would upset an
// iterator over the live vector. Callers loop over these handles instead and test each one before
// use; items added meanwhile are not in the copy.
template <typename T>
std::vector<Handle<T>> Snapshot(const std::vector<std::unique_ptr<T>>& items) {
  std::vector<Handle<T>> handles;
  handles.reserve(items.size());
  for (const auto& item : items) handles.emplace_back(item.get());
  return handles;
}

}  // namespace

Scene::Scene(platform::Runtime& runtime, std::string rootName)
    : runtime_(runtime), root_(std::make_unique<SceneObject>(*this, std::move(rootName))) {
  // Attached last, when the root exists. The newest attached scene is the one ActiveScene returns,
  // so from here on Current() finds this scene.
  runtime_.Attach(*this);
}

Scene::Scene(std::string rootName) : Scene(platform::Runtime::Current(), std::move(rootName)) {}

// Handlers run here as in a frame, inside the scene's runtime. DestroyImmediate on the root
// destroys its children but not the root itself, so the root's own components follow separately.
// Detaching comes last, so OnDisable and OnDestroy handlers can still find the scene through its
// runtime.
Scene::~Scene() {
  platform::Runtime::Scope scope(runtime_);
  DestroyImmediate(*root_);
  for (const Handle<Component>& component : Snapshot(root_->components_)) {
    if (component) DestroyComponentNow(*component);
  }
  // From here on RefreshComponent returns at once, so freeing the held objects cannot start a
  // lifecycle handler through it.
  tearingDown_ = true;
  destroyedObjects_.clear();
  destroyedComponents_.clear();
  runtime_.Detach(*this);
}

// Gives nullptr when the current runtime has no scene attached.
Scene* Scene::Current() { return platform::Runtime::Current().ActiveScene(); }
void Scene::MakeCurrent() { runtime_.MakeActive(*this); }

// Runs one handler with this scene's runtime as the current one. A std::exception ends that
// handler alone: it is logged and the caller goes on with the next component. The component is
// read again for the message, so it must outlive its handler even if the handler destroyed it; the
// destroyed lists see to that.
template <typename Handler>
void Scene::Invoke(Component& component, const char* handlerName, Handler&& handler) {
  platform::Runtime::Scope scope(runtime_);
  try {
    handler();
  } catch (const std::exception& exception) {
    DiagnosticLog::ErrorFormat("{} of '{}' ({}) failed: {}", handlerName, component.Object().Path(),
                               component.TypeName().empty() ? "component" : component.TypeName(), exception.what());
  }
}

std::uint8_t Scene::FrameHandlersOf(Component& component) {
#if defined(__GNUC__) && !defined(__clang__)
  // GCC gives the function a virtual call would reach for this object (its "bound member
  // function" extension): a class that does not override a handler reaches Component's empty
  // one, which the loop need not call. Other compilers call every handler.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
  using Handler = void (*)(Component*);
  using UpdateHandler = void (*)(Component*, float);
  // One plain Component serves as the yardstick: its handlers are the empty ones that the
  // addresses are compared with.
  static Component plain;
  std::uint8_t handlers = 0;
  if (reinterpret_cast<Handler>(component.*(&Component::FixedUpdate)) !=
      reinterpret_cast<Handler>(plain.*(&Component::FixedUpdate))) {
    handlers |= kFixedUpdate;
  }
  if (reinterpret_cast<Handler>(component.*(&Component::Start)) !=
      reinterpret_cast<Handler>(plain.*(&Component::Start))) {
    handlers |= kStart;
  }
  if (reinterpret_cast<UpdateHandler>(component.*(&Component::Update)) !=
      reinterpret_cast<UpdateHandler>(plain.*(&Component::Update))) {
    handlers |= kUpdate;
  }
#pragma GCC diagnostic pop
  return handlers;
#else
  (void)component;
  // With all the bits set, a component enters all the handler lists and its empty handlers are
  // called too; the result is the same, at the cost of the calls.
  return kFixedUpdate | kStart | kUpdate;
#endif
}

// The component must be fully constructed: both the handler test and typeid read its dynamic type,
// which inside a base constructor would still be the base.
void Scene::Register(Component& component) {
  component.frameHandlers_ = FrameHandlersOf(component);
  EnterFrameOrder(component);
  std::vector<Component*>& sameType = byType_[&typeid(component)];
  // The first live component of a type may add that type to a kind's cached lists, so the new
  // generation makes ComponentsOfKind rebuild them. Further components of the type land in a
  // vector the cache already points to.
  if (sameType.empty()) ++typeGeneration_;
  component.typeSlot_ = sameType.size();
  sameType.push_back(&component);
}

// A second call does nothing, because LeaveFrameOrder no longer finds the component at its index.
void Scene::Unregister(Component& component) {
  if (!LeaveFrameOrder(component)) return;
  // Swapped out: the order within a type does not matter to the lookups, which sort by the tree.
  std::vector<Component*>& sameType = byType_.at(&typeid(component));
  if (component.typeSlot_ < sameType.size() && sameType[component.typeSlot_] == &component) {
    // The last component fills the hole and takes over the slot number. With [A, B, C], removing A
    // gives [C, B] and C gets slot 0; removing the last one assigns it to itself before the pop.
    sameType[component.typeSlot_] = sameType.back();
    sameType[component.typeSlot_]->typeSlot_ = component.typeSlot_;
    sameType.pop_back();
  }
}

void Scene::EnterFrameOrder(Component& component) {
  component.creationIndex_ = components_.size();
  components_.push_back(&component);
  if ((component.frameHandlers_ & kFixedUpdate) != 0) fixedUpdaters_.push_back(&component);
  if ((component.frameHandlers_ & kUpdate) != 0) updaters_.push_back(&component);
  // Any handler bit is enough, not just kStart: the update loops skip a component until started_
  // is set, and that happens in Step's pass over this list. A started component moved to the end
  // is not listed again, so Start does not run twice.
  if (component.frameHandlers_ != 0 && !component.started_) unstarted_.push_back(&component);
}

// Empties the component's places instead of erasing them, since Step may be looping over these
// vectors by index and other components rely on their creationIndex_. CompactComponents closes the
// gaps later. Returns false if the component is not at the index it remembers.
bool Scene::LeaveFrameOrder(Component& component) {
  if (component.creationIndex_ >= components_.size() || components_[component.creationIndex_] != &component) {
    return false;
  }
  components_[component.creationIndex_] = nullptr;
  componentGaps_ = true;
  if (component.frameHandlers_ == 0) return true;
  for (std::vector<Component*>* list : {&fixedUpdaters_, &updaters_, &unstarted_}) {
    // The lists hold few components; the latest registered are the likeliest to go.
    const auto found = std::find(list->rbegin(), list->rend(), &component);
    if (found != list->rend()) *found = nullptr;
  }
  listGaps_ = true;
  return true;
}

// Finds the components of a kind without testing them one by one: components listed together share
// a dynamic type, so asking isA of the first answers for all. The chosen types are cached per kind
// until typeGeneration_ changes. The result is grouped by type, not in tree order.
std::vector<Component*> Scene::ComponentsOfKind(const std::type_info& kind, bool (*isA)(Component*)) const {
  KindTypes& types = kinds_[&kind];
  if (types.generation != typeGeneration_) {
    types.generation = typeGeneration_;
    types.lists.clear();
    for (const auto& [type, components] : byType_) {
      // A type without live components is asked again once it has one (a new generation).
      if (!components.empty() && isA(components.front())) types.lists.push_back(&components);
    }
  }
  std::vector<Component*> found;
  for (const std::vector<Component*>* components : types.lists)
    found.insert(found.end(), components->begin(), components->end());
  return found;
}

namespace {

// Where a component comes in a depth-first, pre-order walk: the child indexes from the root
// (each + 1), then 0 and its index among its object's components, so that an object's own
// components come before those of its children.
std::vector<std::size_t> TreeOrderKey(const Component& component) {
  // For the second component of the first child of the root's third child the key is {3, 1, 0, 1}.
  // The first component of that third child has {3, 0, 0}, which compares lower, so the parent's
  // comes first. The walk goes upwards, hence the reversal.
  std::vector<std::size_t> key;
  for (const SceneObject* at = &component.Object(); at->Parent() != nullptr; at = at->Parent()) {
    key.push_back(at->SiblingIndex() + 1);
  }
  std::reverse(key.begin(), key.end());
  key.push_back(0);
  const auto& own = component.Object().Components();
  for (std::size_t i = 0; i < own.size(); ++i) {
    if (own[i].get() == &component) key.push_back(i);
  }
  return key;
}

}  // namespace

void Scene::SortInTreeOrder(std::vector<Component*>& components) {
  if (components.size() < 2) return;
  // Keys are built once per component before sorting, because each one costs a walk up to the
  // root.
  std::vector<std::pair<std::vector<std::size_t>, Component*>> keyed;
  keyed.reserve(components.size());
  for (Component* component : components) keyed.emplace_back(TreeOrderKey(*component), component);
  std::ranges::sort(keyed, {}, [](const auto& entry) -> const std::vector<std::size_t>& { return entry.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) components[i] = keyed[i].second;
}

// Finds the first component in one pass without sorting; nullptr if none qualifies. The key of the
// first candidate is built only when a second one turns up, so a single match costs no tree walk.
// An empty firstKey reliably means "not built yet", as a built key holds at least the 0.
Component* Scene::FirstInTreeOrder(const std::vector<Component*>& components, bool includeInactive) {
  Component* first = nullptr;
  std::vector<std::size_t> firstKey;
  for (Component* component : components) {
    if (!includeInactive && !component->Object().ActiveInHierarchy()) continue;
    if (first == nullptr) {
      first = component;
      continue;
    }
    if (firstKey.empty()) firstKey = TreeOrderKey(*first);
    std::vector<std::size_t> key = TreeOrderKey(*component);
    if (key < firstKey) {
      first = component;
      firstKey = std::move(key);
    }
  }
  return first;
}

// Brings a component in line with its object's active state and its own enabled_ flag, calling
// OnCreate, OnEnable or OnDisable as needed. Each flag is set before its handler runs, so a
// refresh caused by the handler does not call it again.
void Scene::RefreshComponent(Component& component) {
  if (component.destroyed_ || tearingDown_) return;
  SceneObject& object = *component.object_;
  if (object.dying_) return;
  bool active = object.ActiveInHierarchy();
  if (active && !component.created_) {
    component.created_ = true;
    Invoke(component, "OnCreate", [&] { component.OnCreate(); });
    // OnCreate may have destroyed the component or deactivated its object, so the earlier answer
    // no longer counts.
    active = !component.destroyed_ && object.ActiveInHierarchy();
  }
  const bool shouldBeEnabled = active && component.enabled_ && component.created_ && !component.destroyed_;
  if (shouldBeEnabled && !component.enabledNow_) {
    component.enabledNow_ = true;
    Invoke(component, "OnEnable", [&] { component.OnEnable(); });
  } else if (!shouldBeEnabled && component.enabledNow_) {
    component.enabledNow_ = false;
    Invoke(component, "OnDisable", [&] { component.OnDisable(); });
  }
  // Routines end when the object is inactive; a component that is merely disabled on an active
  // object keeps its routines here.
  if (!active) routines_.StopAllOf(component);
}

// Parents are refreshed before their children. A handler may move a component or child elsewhere,
// so membership is checked again before each visit.
void Scene::RefreshSubtree(SceneObject& object) {
  if (buildHolds_ > 0) return;
  for (const Handle<Component>& component : Snapshot(object.components_)) {
    if (component && component->object_ == &object) RefreshComponent(*component);
  }
  for (const Handle<SceneObject>& child : Snapshot(object.children_)) {
    if (child && child->parent_ == &object) RefreshSubtree(*child);
  }
}

// Holds nest: with two open, the first release leaves one and refreshes nothing, and the second
// refreshes the subtree of the root passed to it.
void Scene::ReleaseBuild(SceneObject& builtRoot) {
  if (buildHolds_ > 0) --buildHolds_;
  if (buildHolds_ == 0) RefreshSubtree(builtRoot);
}

// Queues the object for the end of the frame, once however often it is asked. The root itself is
// not queued; its children are instead.
void Scene::Destroy(SceneObject& object) {
  if (&object == root_.get()) {
    for (const auto& child : root_->children_) Destroy(*child);
    return;
  }
  if (object.destroyQueued_ || object.dying_) return;
  object.destroyQueued_ = true;
  objectsToDestroy_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.destroyQueued_ || component.destroyed_) return;
  component.destroyQueued_ = true;
  componentsToDestroy_.emplace_back(&component);
}

// Works in passes over the whole subtree: OnDisable everywhere, then OnDestroy everywhere, then
// the objects' end of life. Handlers thus run while the objects are still joined in the tree. The
// object is detached at the end and held until the destroyed lists are cleared.
void Scene::DestroyImmediate(SceneObject& object) {
  if (&object == root_.get()) {
    for (const Handle<SceneObject>& child : Snapshot(root_->children_)) {
      if (child) DestroyImmediate(*child);
    }
    return;
  }
  if (object.dying_) return;
  if (object.parent_ != nullptr) object.parent_->GuardChildrenChange("removing", object);
  Handle<SceneObject> target(&object);
  DisableSubtree(object);
  if (!target || object.dying_) return;  // a handler destroyed it already
  DestroyComponentsOfSubtree(object);
  EndLifeOfSubtree(object);
  if (object.parent_ != nullptr) destroyedObjects_.push_back(object.parent_->DetachChild(object));
}

void Scene::DisableSubtree(SceneObject& object) {
  for (const Handle<Component>& component : Snapshot(object.components_)) {
    if (!component || !component->enabledNow_) continue;
    component->enabledNow_ = false;
    Invoke(*component, "OnDisable", [&] { component->OnDisable(); });
    // OnDisable may have destroyed the component, so the handle is tested again.
    if (component) routines_.StopAllOf(*component);
  }
  for (const Handle<SceneObject>& child : Snapshot(object.children_)) {
    if (child) DisableSubtree(*child);
  }
}

void Scene::DestroyComponentsOfSubtree(SceneObject& object) {
  // Set before the handlers run: from now on refreshes skip this object's components, a second
  // DestroyImmediate returns at once, and a component destroyed singly stays in the object's list.
  object.dying_ = true;
  for (const Handle<Component>& component : Snapshot(object.components_)) {
    if (component) DestroyComponentNow(*component);
  }
  for (const Handle<SceneObject>& child : Snapshot(object.children_)) {
    if (child) DestroyComponentsOfSubtree(*child);
  }
}

void Scene::EndLifeOfSubtree(SceneObject& object) {
  for (const auto& child : object.children_) EndLifeOfSubtree(*child);
  object.EndLife();
}

// Ends a component but does not free it; the callers keep it alive. OnDestroy runs only if
// OnCreate was called.
void Scene::DestroyComponentNow(Component& component) {
  if (component.destroyed_) return;
  if (component.enabledNow_) {
    component.enabledNow_ = false;
    Invoke(component, "OnDisable", [&] { component.OnDisable(); });
  }
  component.destroyed_ = true;
  routines_.StopAllOf(component);
  if (component.created_) Invoke(component, "OnDestroy", [&] { component.OnDestroy(); });
  // Again, for routines that OnDestroy itself started.
  routines_.StopAllOf(component);
  // Whatever the handlers did, nothing the component subscribed to may call it from now on.
  {
    platform::Runtime::Scope scope(runtime_);
    // Moved to a local first, so the member is already empty while the connections are released.
    std::vector<Connection> connections = std::move(component.connections_);
    component.connections_.clear();
    connections.clear();
  }
  Unregister(component);
  component.EndLife();
}

void Scene::DestroyImmediate(Component& component) {
  if (component.destroyed_) return;
  DestroyComponentNow(component);
  SceneObject& object = *component.object_;
  if (object.dying_) return;  // released with its object
  auto& owned = object.components_;
  for (auto it = owned.begin(); it != owned.end(); ++it) {
    if (it->get() == &component) {
      // Kept rather than freed, because one of the component's own handlers may still be on the
      // call stack.
      destroyedComponents_.push_back(std::move(*it));
      owned.erase(it);
      break;
    }
  }
}

void Scene::ProcessDestroyQueue() {
  // Handlers run by a destruction may ask for more: keep going until nothing is left.
  while (!objectsToDestroy_.empty() || !componentsToDestroy_.empty()) {
    // The queue is taken over whole, as handlers run below may append to it; their requests are
    // met in the next round. Within a round components go before objects, and memory is released
    // only after the last round.
    std::vector<Handle<Component>> components = std::move(componentsToDestroy_);
    componentsToDestroy_.clear();
    for (const Handle<Component>& component : components) {
      if (component) DestroyImmediate(*component);
    }
    std::vector<Handle<SceneObject>> objects = std::move(objectsToDestroy_);
    objectsToDestroy_.clear();
    for (const Handle<SceneObject>& object : objects) {
      if (object) DestroyImmediate(*object);
    }
  }
  destroyedObjects_.clear();
  destroyedComponents_.clear();
  heldUntilEndOfFrame_.clear();
}

// Closes the gaps while keeping the order: [A, null, C] becomes [A, C] and C's index drops from 2
// to 1. Step calls it after its loops, which rely on indexes staying put. The two flags are
// separate because starting a component leaves a gap in unstarted_ alone.
void Scene::CompactComponents() {
  if (listGaps_) {
    for (std::vector<Component*>* list : {&fixedUpdaters_, &updaters_, &unstarted_}) std::erase(*list, nullptr);
    listGaps_ = false;
  }
  // Most frames destroy nothing: then every index is still right and no component is touched.
  if (!componentGaps_) return;
  componentGaps_ = false;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (components_[i] == nullptr) continue;
    components_[kept] = components_[i];
    components_[kept]->creationIndex_ = kept;
    ++kept;
  }
  components_.resize(kept);
}

void Scene::CollectSubtreeComponents(SceneObject& object, std::vector<Component*>& into) {
  for (const auto& component : object.components_) {
    if (!component->destroyed_) into.push_back(component.get());
  }
  for (const auto& child : object.children_) CollectSubtreeComponents(*child, into);
}

void Scene::MoveToEndOfFrameOrder(SceneObject& object) {
  std::vector<Component*> moved;
  CollectSubtreeComponents(object, moved);
  // The walk yields tree order, so sorting restores the order the components had among themselves.
  // If B and D of [A, B, C, D] move, the list reads [A, null, C, null, B, D], and after compaction
  // [A, C, B, D].
  std::ranges::sort(moved, {}, [](const Component* component) { return component->creationIndex_; });
  for (Component* component : moved) {
    if (component->creationIndex_ >= components_.size() || components_[component->creationIndex_] != component) {
      continue;  // not in the frame order
    }
    if (LeaveFrameOrder(*component)) EnterFrameOrder(*component);
  }
}

void Scene::Step(float deltaTime) {
  platform::Runtime::Scope scope(runtime_);
  clock_.BeginFrame(deltaTime);
  // Runs before the count is taken, so components created by the input step still take part in
  // this frame.
  if (inputStep_) inputStep_();

  // Components created (or moved to the end of the order) from here on wait for the next frame.
  const std::size_t count = components_.size();
  const auto takesPart = [count](const Component* component) {
    return component != nullptr && component->creationIndex_ < count && component->enabledNow_;
  };
  while (clock_.TakeFixedStep()) {
    // Looping by index is required: a handler that creates components can make the vector grow and
    // move. The conditions are tested right before each call, so a component disabled or destroyed
    // by an earlier handler is skipped. Start comes after this loop, so a component's first
    // FixedUpdate falls in a later frame than its Start.
    for (std::size_t i = 0; i < fixedUpdaters_.size(); ++i) {
      Component* component = fixedUpdaters_[i];
      if (takesPart(component) && component->started_) {
        Invoke(*component, "FixedUpdate", [&] { component->FixedUpdate(); });
      }
    }
  }
  for (std::size_t i = 0; i < unstarted_.size(); ++i) {
    Component* component = unstarted_[i];
    // A component that is disabled now stays in the list and gets its Start in a later frame.
    if (!takesPart(component) || component->started_) continue;
    component->started_ = true;
    unstarted_[i] = nullptr;
    listGaps_ = true;
    // Components without a Start of their own are marked started all the same, which lets their
    // updates run.
    if ((component->frameHandlers_ & kStart) != 0) Invoke(*component, "Start", [&] { component->Start(); });
  }
  for (std::size_t i = 0; i < updaters_.size(); ++i) {
    Component* component = updaters_[i];
    if (takesPart(component) && component->started_) {
      Invoke(*component, "Update", [&] { component->Update(deltaTime); });
    }
  }

  routines_.ResumeReady();
  tweens_.Advance(deltaTime);
  // Queued objects survive until routines and tweens have had their turn, then go before the next
  // frame begins.
  ProcessDestroyQueue();
  CompactComponents();
}

void Scene::Advance(double seconds) {
  // The small margin absorbs rounding in the summed frame times. Advancing 0.1 from time 2.0 gives
  // an end of 2.099999999, so a clock that reads 2.0999999999 stops there instead of running one
  // more frame. Whole frames are run, so the clock may pass the end; zero or negative seconds run
  // none.
  const double end = clock_.Time() + seconds - 1e-9;
  while (clock_.Time() < end) Step(static_cast<float>(GameClock::kHeadlessFrameTime));
}

void Scene::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step(static_cast<float>(GameClock::kHeadlessFrameTime));
}

}  // namespace platform
