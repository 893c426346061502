// MainUI: finding the main screen, forwarding log lines, and the two halves of the screen fade.
#include "ui/main_ui.h"

#include <utility>

#include "platform/color_tweens.h"
#include "platform/field_visitor.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "battle/battle_panel.h"
#include "ui/hand_book.h"
#include "ui/log_panel.h"
#include "ui/save_panel.h"
#include "ui/toast.h"

namespace {

constexpr platform::Color kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr platform::Color kTransparentBlack{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

namespace {

// The main screen found last in a runtime: every notice goes through FindIn.
struct FoundMainUI {
  // Kept as a handle, so a destroyed screen reads as null in FindIn instead of leaving a dangling
  // pointer.
  platform::Handle<MainUI> screen;
};

}  // namespace

// ambient-lookup-ok: the documented ambient wrapper itself
MainUI* MainUI::Find() { return FindIn(platform::Runtime::Current()); }

MainUI* MainUI::FindIn(platform::Runtime& runtime) {
  platform::Scene* scene = runtime.ActiveScene();
  if (scene == nullptr) return nullptr;
  // Search the scene only when the one found last is gone or belongs to another scene.
  platform::Handle<MainUI>& found = runtime.Extension<FoundMainUI>().screen;
  // The scene is compared as well, since a screen can still exist while another scene is the
  // active one.
  if (MainUI* cached = found.Get(); cached != nullptr && &cached->GetScene() == scene) return cached;
  // A search that finds nothing leaves the handle null, so the next call searches again and picks
  // up a screen added later.
  found.Reset(scene->FindFirstComponent<MainUI>(true));
  return found.Get();
}

// Listeners are told first and even when there is no log panel, so onLog carries lines that were
// never shown.
void MainUI::Log(const std::string& text, const std::string& icon) {
  onLog.Raise(text);
  if (LogPanel* panel = logPanel.Get()) panel->AddLog(text, icon);
}

void MainUI::Notify(const std::string& text) {
  Log(text);
  if (Toast* shown = toast.Get()) shown->Show(text);
}

std::string MainUI::ToastText() const {
  const Toast* shown = toast.Get();
  return shown != nullptr ? shown->ShownText() : std::string();
}

// Starts the tweens and returns at once; the action runs later, from the Delay callback. With
// fadeTime 0.5 and waitTime 0, it runs after 0.5 s. Cover and caption are each optional, and
// without them the action still runs on time.
void MainUI::StartFade(float fadeTime, float waitTime, float recoverTime, QFrame::Action<> action,
                       std::string layerText) {
  if (platform::CanvasGroup* cover = fadeCanvasGroup.Get()) {
    platform::TweenAlpha(*cover, 1.0f, fadeTime);
    // Set at once and not when the tween ends, so no tap reaches the screen while the cover is
    // still half transparent.
    cover->blocksRaycasts = true;
  }
  if (platform::Text* caption = fadeLayerShow.Get()) {
    // Starts from the caption's present colour, so a fade begun during another goes on without a
    // jump.
    platform::TweenColor(*caption, caption->color, kOpaqueWhite, fadeTime);
    caption->text = std::move(layerText);
  }
  // The times and the action are captured by value because they are needed after this call has
  // returned.
  Delay(fadeTime + waitTime,
        [this, fadeTime, recoverTime, action = std::move(action)] { EndFade(fadeTime, recoverTime, action); });
}

// Second half of StartFade. Taps are let through before the action runs, and both ways out of the
// action end in Uncover.
void MainUI::EndFade(float fadeTime, float recoverTime, const QFrame::Action<>& action) {
  if (platform::CanvasGroup* cover = fadeCanvasGroup.Get()) cover->blocksRaycasts = false;
  // An action that fails must not leave the screen covered for good.
  try {
    if (action) action();
  } catch (...) {
    Uncover(fadeTime, recoverTime);
    // The error is passed on after the uncovering has begun, so the caller of the delayed callback
    // still learns of it.
    throw;
  }
  Uncover(fadeTime, recoverTime);
}

void MainUI::Uncover(float fadeTime, float recoverTime) {
  if (platform::CanvasGroup* cover = fadeCanvasGroup.Get()) platform::TweenAlpha(*cover, 0.0f, recoverTime);
  if (platform::Text* caption = fadeLayerShow.Get()) {
    // The caption leaves over fadeTime while the cover takes recoverTime, so with different values
    // the two do not finish together.
    platform::TweenColor(*caption, caption->color, kTransparentBlack, fadeTime);
  }
}

// The strings are the names under which the visitor meets the fields, so renaming a member does
// not require changing its string. lastPanel is not offered: ChangePanel sets it while the program
// runs.
void MainUI::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("StartMenuPanel", StartMenuPanel);
  visitor.Field("GamingPanel", GamingPanel);
  visitor.Field("fadeCanvasGroup", fadeCanvasGroup);
  visitor.Field("storyPanel", storyPanel);
  visitor.Field("shop_Btn", shop_Btn);
  visitor.Field("inventory_Panel", inventory_Panel);
  visitor.Field("handBook_Panel", handBook_Panel);
  visitor.Field("save_Panel", save_Panel);
  visitor.Field("jump_Panel", jump_Panel);
  visitor.Field("setting_Panel", setting_Panel);
  visitor.Field("homeConfirm_Panel", homeConfirm_Panel);
  visitor.Field("deathButtons", deathButtons);
  visitor.Field("playerAttributesPanels", playerAttributesPanels);
  visitor.Field("savePanel", savePanel);
  visitor.Field("abilityIntroductionPanel", abilityIntroductionPanel);
  visitor.Field("battlePanel", battlePanel);
  visitor.Field("fadeLayerShow", fadeLayerShow);
  visitor.Field("logPanel", logPanel);
  visitor.Field("toast", toast);
  visitor.Field("soundSettingText", soundSettingText);
  visitor.Field("bgmSettingText", bgmSettingText);
  visitor.Field("undoTime", undoTime);
}
