// A component that records its lifecycle handlers, for tests of the scene.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/scene_object.h"

namespace platform_test {

// Writes a line such as "a.Start" to a shared journal whenever the scene calls one of its
// handlers, so a test can compare the order of calls across several components.
class RecordingComponent : public platform::Component {
 public:
  // Borrowed, not owned: it must outlive the component, whose OnDestroy still writes to it. While
  // null, nothing is recorded.
  std::vector<std::string>* journal = nullptr;
  std::string label;

  void Record(const std::string& handler) {
    if (journal != nullptr) journal->push_back(label + "." + handler);
  }

 protected:
  void OnCreate() override { Record("OnCreate"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void Update(float) override { Record("Update"); }
  void FixedUpdate() override { Record("FixedUpdate"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }
};

// Adds a recording component labelled `label` to the object.
inline RecordingComponent* AddRecorder(platform::SceneObject& object, std::vector<std::string>& journal,
                                       std::string label) {
  // Journal and label are set before attaching, so a handler that runs during the attachment is
  // already recorded under the right label.
  auto component = std::make_unique<RecordingComponent>();
  component->journal = &journal;
  component->label = std::move(label);
  return static_cast<RecordingComponent*>(object.AttachComponent(std::move(component)));
}

}  // namespace platform_test
