// Scene names of the UI components, so scene files can create them.
#pragma once

namespace platform {

// Registers Canvas, CanvasGroup, Text, Image, RawImage, Button, TapCatcher, ScrollView and
// VerticalLayoutGroup with the component registry under those names. Safe to call again.
void RegisterUiComponents();

}  // namespace platform
