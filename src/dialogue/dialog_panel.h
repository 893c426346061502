// DialogPanel: the scene's dialogue panel: one page at a time, its speaker, text, options and next button.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/easy_behaviour.h"
#include "model/dialog_models.h"
#include "platform/handle.h"
#include "platform/scene_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

class PlayerOptionItem;

// Shows the pages of one dialogue in order. A dialogue is running while the panel's object is
// active; starting another one replaces it. The option entries are a fixed pool of
// PlayerOptionItem objects placed in the scene as the direct children of `optionContent`; the
// panel only shows, hides and refills them. `content` is the column (speaker, text, options)
// whose height sizes the panel.
//
// Errors (DialogError, also written to the diagnostic log) stop the operation where they are
// met: a page without a speaker, a page with more options than the pool (the entries before
// the missing one are filled by then), no page at `currentIndex`.
class DialogPanel : public QFrame::EasyBehaviour {
 public:
  // The panel is never shorter than this; otherwise it is `content`'s height plus the margin.
  static constexpr float kMinHeight = 280.0f;
  static constexpr float kContentMargin = 100.0f;

  // Scene fields.
  platform::Handle<platform::Image> speakerIcon;
  // Optional, drawn beneath speakerIcon: the speaker record's own picture, shown only on pages
  // without an Icon, so that every page shows who speaks.
  platform::Handle<platform::Image> speakerPortrait;
  platform::Handle<platform::Text> speakerName;
  platform::Handle<platform::Text> textContent;
  platform::Handle<platform::Button> nextBtn;
  platform::Handle<platform::SceneObject> optionContent;
  platform::Handle<platform::SceneObject> content;
  // The pages being shown and the index of the page shown.
  std::vector<model::DialogItem> currentDialog;
  std::int32_t currentIndex = 0;
  // The option the keyboard highlights on the shown page of choices; −1 for none, as every page
  // starts.
  std::int32_t highlightedOption = -1;

  // Shows page 0 of `dialogs`, replacing whatever was shown.
  void StartDialog(std::vector<model::DialogItem> dialogs);
  // Shows page `currentIndex` again: its sound (unless muted), the speaker, the text with its
  // templates expanded now, the options, then the panel at once or after the page's showDelay.
  // The delayed reveal runs on the DialogManager, so it happens even when the dialogue was
  // ended or replaced meanwhile.
  void ReflashPageView();
  // Leaves the current page: runs its gameEvent, then shows the next page of whatever dialogue
  // is current once they ran, or hides the panel after the last page.
  void OnNextClick();
  // What the next button does: OnNextClick, except on a page that offers a choice, where only
  // an option moves on (the button is hidden there too).
  void OnNextPressed();
  // A page offers a choice when it has options to show.
  static bool OffersChoice(const model::DialogItem& page);
  // The shown page offers a choice.
  bool ShowsChoice() const;
  // Moves the keyboard's highlight `step` options down (up when negative), round the ends; the
  // first move shows it on the first option (down) or the last (up). False, and nothing
  // highlighted, when the shown page offers no choice.
  bool MoveHighlight(int step);
  // The highlighted option's entry, or nullptr when none is.
  PlayerOptionItem* HighlightedOption() const;
  // Lays out textContent, optionContent and content now, then sets the panel's height to
  // content's height + kContentMargin, at least kMinHeight; the width is kept.
  void SizeMatch();

  // The option entries: the PlayerOptionItem of each direct child of optionContent, in child
  // order, hidden ones included.
  std::vector<PlayerOptionItem*> OptionPool() const;

  // Fields: speakerIcon, speakerPortrait, speakerName, textContent, nextBtn, optionContent, content.
  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  // The first time the panel is enabled, OnNextPressed is bound to nextBtn.
  void OnEnable() override;

 private:
  const model::DialogItem& CurrentPage() const;
  void ShowSpeaker(const model::DialogItem& page);
  void ShowOptions(const model::DialogItem& page);
  void Highlight(std::int32_t option);
  void Reveal(float showDelay);
  void Show();

  bool nextBound_ = false;
};
