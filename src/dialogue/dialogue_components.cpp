// The dialogue subsystem's component types and their scene names.
#include "dialogue/dialogue_components.h"

#include "dialogue/dialog_manager.h"
#include "dialogue/dialog_panel.h"
#include "dialogue/player_option_item.h"
#include "dialogue/story_panel.h"
#include "platform/component_registry.h"

namespace stairwise {

// Ties each component type to the string that scene files name it by. The string is independent of
// the C++ type name, so changing one here breaks scenes that still use the old name.
void RegisterDialogueComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<DialogManager>("DialogManager");
  ComponentRegistry::Register<DialogPanel>("DialogPanel");
  ComponentRegistry::Register<PlayerOptionItem>("PlayerOptionItem");
  ComponentRegistry::Register<StoryPanel>("StoryPanel");
  ComponentRegistry::Register<StoryEvent>("StoryEvent");
}

}  // namespace stairwise
