// Dialogue records: candidates (DialogStruct), pages (DialogItem), options and the mod's named dialogues.
#pragma once

#include <string>
#include <vector>

#include "model/script_config.h"

namespace model {

struct MapElementModel;

// A reference to an element record by its tileID. Records are read before every element of the
// loaded mods is known, so the reference starts as text; the loader resolves `model` later.
struct ElementRef {
  std::string tileID;
  // The referenced record, owned by the loaded content; null until resolved.
  const MapElementModel* model = nullptr;

  bool operator==(const ElementRef&) const = default;
};

// One option of a dialogue page.
struct PlayerOptionModel {
  std::string name;
  std::vector<EventConfig> selectEvents;
  std::vector<ConditionConfig> selectConditions;
  std::string notice;
  bool next = false;
  std::string icon;  // sprite asset path, empty for none
  bool mute = false;

  bool operator==(const PlayerOptionModel&) const = default;
};

// One page of a dialogue.
struct DialogItem {
  ElementRef Pawn;   // the speaker
  std::string Icon;  // sprite asset path: the speaker's picture on this page
  std::string content;
  bool hasOption = false;
  bool hasEvent = false;
  float showDelay = 0.0f;
  bool mute = false;
  std::vector<EventConfig> gameEvent;
  std::vector<PlayerOptionModel> playerOptions;

  // Authoring aid: `Icon` becomes the new speaker's icon, or empty for no speaker.
  void OnPawnChange(const MapElementModel* pawn);

  bool operator==(const DialogItem&) const = default;
};

// One dialogue candidate of a character or monster, or one named dialogue of the mod.
struct DialogStruct {
  std::string dialogName;
  std::vector<ConditionConfig> startConditions;
  std::vector<DialogItem> dialogItems;
  // The pages come from the mod's dialogue table entry named `dialogName` instead of `dialogItems`.
  bool findDialogByBame = false;

  bool operator==(const DialogStruct&) const = default;
};

// The mod's named dialogues.
struct DialogsModel {
  std::vector<DialogStruct> dialogStructs;

  bool operator==(const DialogsModel&) const = default;
};

}  // namespace model
