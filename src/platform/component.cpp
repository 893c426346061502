// The component base: enabling, routines and the default field list.
#include "platform/component.h"

#include "platform/diagnostic_log.h"
#include "platform/scene.h"

namespace platform {

Scene& Component::GetScene() const { return object_->GetScene(); }

void Component::SetEnabled(bool enabled) {
  // Setting the value it already has stops here, so the scene is asked to refresh only on a real
  // change.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is stored even when the scene is not told. The null test on object_ must come first,
  // since GetScene dereferences it.
  if (object_ != nullptr && !destroyed_ && !GetScene().BuildHeld()) GetScene().RefreshComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Enabled() is not tested: a disabled component on an active object may still start a routine.
  if (destroyed_ || object_ == nullptr || !object_->ActiveInHierarchy()) {
    DiagnosticLog::ErrorFormat("a routine cannot start on '{}': the object is not active",
                               object_ == nullptr ? std::string("?") : object_->Path());
    return RoutineHandle();
  }
  return GetScene().Routines().Start(*this, std::move(routine));
}

void Component::DescribeFields(FieldVisitor& visitor) { (void)visitor; }

}  // namespace platform

namespace platform {

std::size_t Component::KeepConnection(Connection connection) {
  connections_.push_back(std::move(connection));
  return connections_.size() - 1;
}

void Component::DisconnectKept(std::size_t index) {
  // The emptied entry stays in the vector, so the indexes handed out for other connections do not
  // shift.
  if (index < connections_.size()) connections_[index].Disconnect();
}

}  // namespace platform
