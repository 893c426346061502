// Game queries: what a headless player asks of a running game (is it settled, what is shown, what can be clicked).
#pragma once

#include <string>
#include <vector>

class DialogPanel;
class PlayerOptionItem;

namespace platform {
class Button;
class Scene;
}  // namespace platform

namespace stairwise {

class GameScene;

// The hero stands still, input is free, no fade runs and the floor's change watch has seen the
// floor as it is (what the driver's `settle` waits for).
bool IsSettled(GameScene& game);
// The game screen is shown (not the start menu).
bool GameScreenShown(GameScene& game);
// The dialogue panel when it is shown, else nullptr.
DialogPanel* ShownDialogPanel(platform::Scene& scene);
// The panel's shown options in pool order (what the driver's `option I` counts).
std::vector<PlayerOptionItem*> ShownOptions(const DialogPanel& panel);
// The active, usable buttons named `name`, in hierarchy order: what `click NAME K` counts.
std::vector<platform::Button*> ClickableButtons(platform::Scene& scene, const std::string& name);

}  // namespace stairwise
