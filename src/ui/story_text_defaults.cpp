// Story scenes: filling in the size, line spacing and alignment of the texts of a story that set none.
#include "ui/story_text_defaults.h"

namespace stairwise {
namespace {

using Allocator = rapidjson::Document::AllocatorType;

// A field that is there counts as set whatever its value, null included, so what the story's
// author wrote is kept. The name is stored by reference and not copied, so it must outlive the
// document; the callers pass literals.
void AddMissing(rapidjson::Value& fields, const char* name, rapidjson::Value value, Allocator& allocator) {
  if (!fields.HasMember(name)) fields.AddMember(rapidjson::StringRef(name), value, allocator);
}

void FillTextFields(rapidjson::Value& component, Allocator& allocator) {
  const auto type = component.FindMember("type");
  if (type == component.MemberEnd() || !type->value.IsString() || type->value != "Text") return;
  if (!component.HasMember("fields"))
    component.AddMember("fields", rapidjson::Value(rapidjson::kObjectType), allocator);
  // Looked up only after the member may have been added, because adding one can move the
  // component's members and leave earlier references into them stale.
  rapidjson::Value& fields = component["fields"];
  if (!fields.IsObject()) return;  // the loader reports it
  AddMissing(fields, "fontSize", rapidjson::Value(kStoryFontSize), allocator);
  AddMissing(fields, "lineSpacing", rapidjson::Value(kStoryLineSpacing), allocator);
  AddMissing(fields, "alignment", rapidjson::Value(rapidjson::StringRef(kStoryAlignment)), allocator);
}

// Works down the tree: first the object's own components, then the same for each child. Where
// "components" or "children" is absent or not an array, that part is passed over unchanged.
void FillObject(rapidjson::Value& object, Allocator& allocator) {
  if (!object.IsObject()) return;
  const auto components = object.FindMember("components");
  if (components != object.MemberEnd() && components->value.IsArray()) {
    for (auto& component : components->value.GetArray()) {
      if (component.IsObject()) FillTextFields(component, allocator);
    }
  }
  const auto children = object.FindMember("children");
  if (children != object.MemberEnd() && children->value.IsArray()) {
    for (auto& child : children->value.GetArray()) FillObject(child, allocator);
  }
}

}  // namespace

platform::ObjectTemplate WithStoryTextDefaults(const platform::ObjectTemplate& story) {
  platform::ObjectTemplate filled;
  filled.source = story.source;
  // A deep copy into the new document's own allocator, so the members added below belong to the
  // copy and the caller's story stays as it was.
  filled.document.CopyFrom(story.document, filled.document.GetAllocator());
  FillObject(filled.document, filled.document.GetAllocator());
  return filled;
}

}  // namespace stairwise
