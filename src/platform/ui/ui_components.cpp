// Scene names of the UI components.
#include "platform/ui/ui_components.h"

#include "platform/canvas_group.h"
#include "platform/component_registry.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/tap_catcher.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/vertical_layout.h"

namespace platform {

// Each line binds a component type to the string it is registered under, and the two are
// independent: renaming a class leaves scenes working as long as its string stays the same. A new
// UI component needs its own line here to be registered by this call.
void RegisterUiComponents() {
  ComponentRegistry::Register<Canvas>("Canvas");
  // This type is declared outside the ui folder but is registered here, along with the controls
  // whose taps it governs.
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<RawImage>("RawImage");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<TapCatcher>("TapCatcher");
  ComponentRegistry::Register<ScrollView>("ScrollView");
  ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
}

}  // namespace platform
