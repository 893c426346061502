// StartHide and StartShow: fix the visibility of scene objects when the scene starts.
#pragma once

#include "platform/component.h"
#include "platform/field_visitor.h"
#include "platform/handle.h"
#include "platform/scene_object.h"

namespace QFrame {

// Hides its own object when created: a panel authored visible starts hidden.
class StartHide : public platform::Component {
 protected:
  void OnCreate() override { Object().SetActive(false); }
};

// Shows the object `go` when created: an object authored hidden starts shown.
class StartShow : public platform::Component {
 public:
  platform::Handle<platform::SceneObject> go;

  void DescribeFields(platform::FieldVisitor& visitor) override { visitor.Field("go", go); }

 protected:
  void OnCreate() override {
    if (platform::SceneObject* target = go.Get()) target->SetActive(true);
  }
};

}  // namespace QFrame
