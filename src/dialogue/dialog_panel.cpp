// DialogPanel: showing a page, the option pool, the delayed reveal, the height rule and moving on.
#include "dialogue/dialog_panel.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "dialogue/dialog_manager.h"
#include "dialogue/dialogue_calls.h"
#include "dialogue/dialogue_error.h"
#include "dialogue/player_option_item.h"
#include "model/map_element_model.h"
#include "platform/field_visitor.h"
#include "platform/ui/vertical_layout.h"

using stairwise::dialogue::Fail;

// Holds a list of pages and an index into it, and draws the page at that index. Showing a page
// goes through ReflashPageView, which fills the speaker, the text and the options before Reveal
// shows the panel, at once or through the DialogManager's delay. OnNextClick runs the page's
// events, then advances the index or hides the panel; the next button reaches it through
// OnNextPressed, which refuses on pages of choices.
void DialogPanel::StartDialog(std::vector<model::DialogItem> dialogs) {
  currentDialog = std::move(dialogs);
  currentIndex = 0;
  ReflashPageView();
}

void DialogPanel::ReflashPageView() {
  const model::DialogItem& page = CurrentPage();
  if (!page.mute) stairwise::dialogue::PlayEffect(GetScene().Runtime(), stairwise::dialogue::kPageSound);
  ShowSpeaker(page);
  if (platform::Text* text = textContent.Get())
    text->text = stairwise::dialogue::ExpandText(GetScene().Runtime(), page.content);
  ShowOptions(page);
  Reveal(page.showDelay);
}

// The reference points into currentDialog, so it must not be used after StartDialog replaces the
// list. An empty dialogue fails here too, as index 0 is not below size 0.
const model::DialogItem& DialogPanel::CurrentPage() const {
  if (currentIndex < 0 || static_cast<std::size_t>(currentIndex) >= currentDialog.size()) {
    Fail(fmt::format("the dialogue has no page {} (it has {})", currentIndex, currentDialog.size()));
  }
  return currentDialog[static_cast<std::size_t>(currentIndex)];
}

void DialogPanel::ShowSpeaker(const model::DialogItem& page) {
  const model::MapElementModel* speaker =
      stairwise::dialogue::FindSpeaker(GetScene().Runtime(), page.Pawn.tileID, page.Pawn.model);
  if (speaker == nullptr) {
    Fail(fmt::format("page {} of the dialogue has no speaker record (Pawn \"{}\")", currentIndex, page.Pawn.tileID));
  }
  if (platform::Image* icon = speakerIcon.Get()) icon->SetSprite(page.Icon);
  if (platform::Image* portrait = speakerPortrait.Get()) portrait->SetSprite(page.Icon.empty() ? speaker->icon : "");
  if (platform::Text* name = speakerName.Get()) name->text = speaker->showName;
}

bool DialogPanel::OffersChoice(const model::DialogItem& page) { return page.hasOption && !page.playerOptions.empty(); }

// Makes its own range test because CurrentPage throws, while a key press with no page to show must
// simply get false.
bool DialogPanel::ShowsChoice() const {
  if (currentIndex < 0 || static_cast<std::size_t>(currentIndex) >= currentDialog.size()) return false;
  return OffersChoice(currentDialog[static_cast<std::size_t>(currentIndex)]);
}

void DialogPanel::OnNextPressed() {
  // Only an option leaves a page of choices: a key press or a stray tap must not skip one.
  if (ShowsChoice()) return;
  OnNextClick();
}

bool DialogPanel::MoveHighlight(int step) {
  if (!ShowsChoice() || step == 0) return false;
  // A page may list more options than the pool holds, so the smaller number counts. An empty pool
  // gives 0, which must not reach the remainder below.
  const auto count = static_cast<std::int32_t>(std::min(CurrentPage().playerOptions.size(), OptionPool().size()));
  if (count == 0) return false;
  std::int32_t next = 0;
  if (highlightedOption < 0) {
    next = step > 0 ? 0 : count - 1;
  } else {
    // C++ remainders keep the sign of the dividend, hence the second round: with 3 options,
    // highlight 0 and step -1, -1 % 3 is -1, adding 3 gives 2, and 2 % 3 is 2, the last option.
    next = ((highlightedOption + step) % count + count) % count;
  }
  Highlight(next);
  return true;
}

PlayerOptionItem* DialogPanel::HighlightedOption() const {
  if (highlightedOption < 0 || !ShowsChoice()) return nullptr;
  const std::vector<PlayerOptionItem*> pool = OptionPool();
  if (static_cast<std::size_t>(highlightedOption) >= pool.size()) return nullptr;
  PlayerOptionItem* option = pool[static_cast<std::size_t>(highlightedOption)];
  return option->Object().ActiveInHierarchy() ? option : nullptr;
}

void DialogPanel::Highlight(std::int32_t option) {
  highlightedOption = option;
  const std::vector<PlayerOptionItem*> pool = OptionPool();
  for (std::size_t i = 0; i < pool.size(); ++i) pool[i]->SetHighlighted(static_cast<std::int32_t>(i) == option);
}

void DialogPanel::ShowOptions(const model::DialogItem& page) {
  Highlight(-1);
  // OffersChoice is asked, not hasOption alone: a page with hasOption set but an empty list keeps
  // its next button, without which the player could not leave it.
  if (platform::Button* next = nextBtn.Get()) next->Object().SetActive(!OffersChoice(page));
  platform::SceneObject* options = optionContent.Get();
  if (!page.hasOption) {
    if (options != nullptr) options->SetActive(false);
    return;
  }
  if (options != nullptr) options->SetActive(true);
  const std::vector<PlayerOptionItem*> pool = OptionPool();
  // The page before may have used more entries: after one with 4 options, a page with 2 would
  // otherwise still show the old third and fourth.
  for (PlayerOptionItem* entry : pool) entry->Object().SetActive(false);
  for (std::size_t i = 0; i < page.playerOptions.size(); ++i) {
    if (i >= pool.size()) {
      Fail(fmt::format("page {} of the dialogue has {} options, but the panel holds {}", currentIndex,
                       page.playerOptions.size(), pool.size()));
    }
    pool[i]->Object().SetActive(true);
    pool[i]->SetData(page.playerOptions[i]);
  }
}

void DialogPanel::Reveal(float showDelay) {
  if (showDelay == 0.0f) {
    Show();
    return;
  }
  Object().SetActive(false);
  // The callback runs later from the manager, so it tests a handle instead of using this. It
  // carries no page and reveals whichever is current by then.
  platform::Handle<DialogPanel> panel(this);
  GetManager<DialogManager>().Delay(showDelay, [panel] {
    if (DialogPanel* shown = panel.Get()) shown->Show();
  });
}

void DialogPanel::Show() {
  Object().SetActive(true);
  SizeMatch();
}

void DialogPanel::SizeMatch() {
  // The text and the options are laid out before the column that holds them, so that its height
  // follows from their new sizes.
  if (platform::Text* text = textContent.Get()) platform::RebuildLayoutImmediate(text->Object());
  if (platform::SceneObject* options = optionContent.Get()) platform::RebuildLayoutImmediate(*options);
  platform::SceneObject* column = content.Get();
  if (column != nullptr) platform::RebuildLayoutImmediate(*column);
  const float contentHeight = column != nullptr ? column->Rect().size.y : 0.0f;
  // A column of 150 gives 250, which is raised to 280; one of 300 gives 400. Without a column the
  // height is 280.
  Object().Rect().size.y = std::max(kMinHeight, contentHeight + kContentMargin);
}

void DialogPanel::OnNextClick() {
  // The events may start another dialogue, which replaces currentDialog and so the list itself.
  stairwise::dialogue::RunEvents(GetScene().Runtime(), CurrentPage().gameEvent);
  // The size is made signed before 1 is taken off, so an empty list gives -1 instead of wrapping
  // round. With 3 pages, index 1 goes on to 2 and index 2 hides the panel.
  if (currentIndex >= static_cast<std::int32_t>(currentDialog.size()) - 1) {
    Object().SetActive(false);
    return;
  }
  ++currentIndex;
  ReflashPageView();
}

std::vector<PlayerOptionItem*> DialogPanel::OptionPool() const {
  std::vector<PlayerOptionItem*> pool;
  const platform::SceneObject* options = optionContent.Get();
  if (options == nullptr) return pool;
  for (std::size_t i = 0; i < options->ChildCount(); ++i) {
    if (auto* entry = options->Child(i).GetComponent<PlayerOptionItem>()) pool.push_back(entry);
  }
  return pool;
}

void DialogPanel::OnEnable() {
  // The panel is enabled again after each time it was hidden; a second connection would make one
  // click count twice.
  if (nextBound_) return;
  nextBound_ = true;
  if (platform::Button* button = nextBtn.Get()) {
    KeepConnection(button->onClick.Connect([this] { OnNextPressed(); }));
  }
}

void DialogPanel::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("speakerIcon", speakerIcon);
  visitor.Field("speakerPortrait", speakerPortrait);
  visitor.Field("speakerName", speakerName);
  visitor.Field("textContent", textContent);
  visitor.Field("nextBtn", nextBtn);
  visitor.Field("optionContent", optionContent);
  visitor.Field("content", content);
}
