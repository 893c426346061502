// The dialogue subsystem's component types, registered under the names scene files use.
#pragma once

namespace stairwise {

// Registers DialogManager, DialogPanel, PlayerOptionItem, StoryPanel and StoryEvent with the
// component registry under those names. Safe to call again.
void RegisterDialogueComponents();

}  // namespace stairwise
