// ContentRecordChecker: walking the fields of each record kind, and the names records give.
#include "app/content_check_records.h"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "app/content_check.h"
#include "model/const_game_data.h"
#include "model/enum_names.h"
#include "model/number_text.h"
#include "model/record_fields.h"
#include "model/record_json.h"
#include "platform/png.h"

namespace stairwise::content_check {

using model::IndexPath;
using model::JoinPath;

ContentRecordChecker::ContentRecordChecker(const CheckTarget& target, std::vector<model::RecordProblem>& problems,
                                           std::vector<model::RecordProblem>& warnings)
    : target_(target), problems_(problems), warnings_(warnings) {}

// Problems and warnings go to separate lists: Report is for content that is wrong, Warn for
// content that reads but will not play as written. The text is moved into the entry, while file
// and path are copied.
void ContentRecordChecker::Report(const std::string& file, const std::string& path, std::string problem) {
  problems_.push_back(model::RecordProblem{file, path, std::move(problem)});
}

void ContentRecordChecker::Warn(const std::string& file, const std::string& path, std::string warning) {
  warnings_.push_back(model::RecordProblem{file, path, std::move(warning)});
}

// Names where a missing name was looked for, to end a sentence such as "which ... does not have".
// It gives "the shared mod A" when no played mod is checked, "mod B" when the played mod has no
// shared one, and "mod B (with the shared mod A)" when both are layered.
std::string ContentRecordChecker::LayeredModsText() const {
  if (!target_.playedMod) return fmt::format("the shared mod {}", target_.modName);
  if (target_.sharedModName.empty()) return fmt::format("mod {}", target_.modName);
  return fmt::format("mod {} (with the shared mod {})", target_.modName, target_.sharedModName);
}

// ---- records ---------------------------------------------------------------------------------

// Checks the described fields of one record by what they hold (pictures, sounds, shown texts,
// events, conditions, dialogue candidates and pages, and the records inside), at their JSON paths,
// in the order of the description. The checks that need the record around a field run with it.
template <typename Record>
class ContentRecordChecker::FieldWalk {
 public:
  // The path is held by value because callers pass temporaries from IndexPath and JoinPath. The
  // checker, file and record are held by reference and must outlive the walk. `candidate` is set
  // for a dialogue standing in a list of candidates, where findDialogByBame matters.
  FieldWalk(ContentRecordChecker& checker, const std::string& file, std::string path, const Record& record,
            bool candidate = false)
      : checker_(checker), file_(file), path_(std::move(path)), record_(record), candidate_(candidate) {}

  // The walk is its own visitor: Describe calls operator() below for each described field, and
  // fields that are records start a new walk with a longer path.
  void Walk() { model::Describe(record_, *this); }

  template <typename T, typename... Tags>
  void operator()(std::string_view name, const T& member, Tags...) {
    using model::field::ShownText;
    using model::field::SoundPath;
    using model::field::SpritePath;
    // The three flags are folds over the field's tags; for a field without tags the fold is empty
    // and gives false.
    constexpr bool sprite = (std::is_same_v<Tags, SpritePath> || ...);
    constexpr bool sound = (std::is_same_v<Tags, SoundPath> || ...);
    constexpr bool shown = (std::is_same_v<Tags, ShownText> || ...);
    const std::string at = JoinPath(path_, name);
    // Tags are tested before types, because a picture path, a sound and a shown text can all be
    // plain strings and only the tag tells them apart. A sprite field that is no single string is
    // taken as a list of them.
    if constexpr (sprite && std::is_same_v<T, std::string>) {
      checker_.Sprite(file_, at, member);
    } else if constexpr (sprite) {
      checker_.SpriteList(file_, at, member);
    } else if constexpr (sound) {
      checker_.Sound(file_, at, member, "the floor plays the music");
    } else if constexpr (shown) {
      checker_.ShownText(file_, at, member);
    } else if constexpr (std::is_same_v<T, std::vector<model::EventConfig>>) {
      checker_.Events(file_, at, member);
      if constexpr (std::is_same_v<Record, model::PropAttributes>) {
        // Comparing addresses picks out the pickEvents field itself, so other event lists of the
        // same record do not get this check.
        if (&member == &record_.pickEvents) checker_.ItemPickingItself(file_, at, member);
      }
    } else if constexpr (std::is_same_v<T, std::vector<model::ConditionConfig>>) {
      checker_.Conditions(file_, at, member);
    } else if constexpr (std::is_same_v<T, std::vector<model::DialogStruct>>) {
      checker_.Candidates(file_, at, member);
    } else if constexpr (std::is_same_v<T, std::vector<model::DialogItem>>) {
      // A named dialogue is started by name, so only a candidate takes its pages from the table.
      if (candidate_ && record_.findDialogByBame) {
        checker_.RequireDialog(file_, JoinPath(path_, "dialogName"), record_.dialogName,
                               "findDialogByBame takes the pages of");
      }
      // Pages written in the record are walked even when a candidate takes its pages by name.
      for (std::size_t i = 0; i < member.size(); ++i)
        FieldWalk<model::DialogItem>(checker_, file_, IndexPath(at, i), member[i]).Walk();
    } else if constexpr (std::is_same_v<T, std::vector<model::PlayerOptionModel>>) {
      // Too many options matter only when hasOption is set, but the options themselves are walked
      // either way.
      if (record_.hasOption && member.size() > kDialogOptionPoolSize) {
        checker_.Report(
            file_, at,
            fmt::format("{} options, but the dialogue panel shows at most {}", member.size(), kDialogOptionPoolSize));
      }
      for (std::size_t i = 0; i < member.size(); ++i) {
        FieldWalk<model::PlayerOptionModel>(checker_, file_, IndexPath(at, i), member[i]).Walk();
      }
    } else if constexpr (std::is_same_v<T, std::vector<model::ConditionsAndEvents>>) {
      for (std::size_t i = 0; i < member.size(); ++i) {
        const std::string listener = IndexPath(at, i);
        FieldWalk<model::ConditionsAndEvents>(checker_, file_, listener, member[i]).Walk();
        // This check gets the whole listener, since it has to see the conditions and the events
        // together, and reports at the listener's events.
        checker_.ListenerRefillingItsCell(file_, JoinPath(listener, "events"), member[i]);
      }
    } else if constexpr (std::is_class_v<T> && requires(FieldWalk<T> & walk) { model::Describe(member, walk); }) {
      // Reached by types that have a description and matched none of the cases above. Plain values
      // and undescribed classes fall through without a check.
      FieldWalk<T>(checker_, file_, at, member).Walk();
      // These two need the whole monster rather than one field, so they run after its fields have
      // been walked.
      if constexpr (std::is_same_v<T, model::MonsterAttributes>) {
        checker_.PreBattleDamage(file_, at, member);
        checker_.BeforeBattleEnding(file_, at, member);
      }
    }
  }

 private:
  ContentRecordChecker& checker_;
  const std::string& file_;
  std::string path_;
  const Record& record_;
  bool candidate_;
};

void ContentRecordChecker::Element(const std::string& file, const std::string& path,
                                   const model::MapElementModel& element) {
  FieldWalk<model::MapElementModel>(*this, file, path, element).Walk();
}

// The walk checks the floor field by field. The two checks after it compare the floor with the
// loaded elements, which a single field cannot show.
void ContentRecordChecker::Floor(const std::string& file, const std::string& path, const model::LayerModel& layer) {
  FieldWalk<model::LayerModel>(*this, file, path, layer).Walk();
  ItemRatio(file, path, layer);
  LegendCollisions(file, path, layer);
}

void ContentRecordChecker::Global(const std::string& file, const std::string& path,
                                  const model::GlobalConfigModel& global) {
  FieldWalk<model::GlobalConfigModel>(*this, file, path, global).Walk();
  // The rest concerns where the hero starts and what a lost battle opens, which has to be right in
  // a mod that is played; a shared mod checked by itself stops here.
  if (!target_.playedMod) return;
  RequireFloor(file, JoinPath(JoinPath(path, "playerAttributes"), "layer"), global.playerAttributes.layer,
               "the hero starts on");
  RequireFloorCell(file, JoinPath(JoinPath(path, "playerAttributes"), "cellPos"), global.playerAttributes.cellPos,
                   "the hero starts on");
  // Silent when the floor is missing or the cell is off it, because the two calls before have
  // reported that; dropping either of them would let such a start pass unmentioned.
  StartCellFree(file, JoinPath(JoinPath(path, "playerAttributes"), "cellPos"), global.playerAttributes);
  // Only with dodges and critical hits can a fight that the prediction loses be fought.
  if (global.dodgeCritEnable) {
    Story(file, JoinPath(path, "dodgeCritEnable"), "Die",
          "a lost battle (possible with dodges and critical hits) opens");
  }
}

void ContentRecordChecker::NamedDialog(const std::string& file, const std::string& path,
                                       const model::DialogStruct& dialog) {
  // False, because a dialogue of the table is started by its own name and does not look up another
  // one's pages.
  FieldWalk<model::DialogStruct>(*this, file, path, dialog, false).Walk();
}

void ContentRecordChecker::StoryEvents(const std::string& file, const std::string& path,
                                       const std::vector<model::EventConfig>& events) {
  Events(file, path, events);
}

void ContentRecordChecker::Candidates(const std::string& file, const std::string& path,
                                      const std::vector<model::DialogStruct>& dialogs) {
  for (std::size_t i = 0; i < dialogs.size(); ++i) {
    // True, so that a candidate with findDialogByBame must name a dialogue that is there.
    FieldWalk<model::DialogStruct>(*this, file, IndexPath(path, i), dialogs[i], true).Walk();
  }
}

// ---- assets ----------------------------------------------------------------------------------

void ContentRecordChecker::Sprite(const std::string& file, const std::string& path, const std::string& sprite) {
  // An empty path means the record gives no picture, which is no problem at this point.
  if (sprite.empty()) return;
  try {
    if (!target_.assets.Exists(sprite, platform::AssetKind::Sprite)) {
      Report(file, path, fmt::format("the sprite {} is in no asset folder ({}.png)", sprite, sprite));
      return;
    }
  } catch (const platform::AssetError& error) {
    // Exists throws for text that is no asset path, which gets a message of its own, apart from
    // the one for a missing file.
    Report(file, path, fmt::format("the sprite \"{}\" is not an asset path: {}", sprite, error.what()));
    return;
  }
  // The picture is examined once, but the problem is reported at each path that uses it.
  const std::string& problem = SpriteProblem(sprite);
  if (!problem.empty()) Report(file, path, fmt::format("the sprite {} cannot be drawn: {}", sprite, problem));
}

// Gives what keeps a picture from being drawn, or an empty text if nothing does. The first call
// for a sprite reads its bytes and stores the answer; later calls return the stored one without
// reading again, since many records can share a picture. The result refers to the entry in the
// cache, not to a copy.
const std::string& ContentRecordChecker::SpriteProblem(const std::string& sprite) {
  // The new entry starts empty, which already means no problem, so the code below writes to it
  // only when something is wrong.
  auto [known, added] = spriteProblems_.try_emplace(sprite);
  if (!added) return known->second;
  try {
    const std::optional<std::vector<std::uint8_t>> bytes =
        target_.assets.ReadBytes(sprite, platform::AssetKind::Sprite);
    // Bytes that are not found leave the entry empty; Sprite has asked Exists beforehand and
    // reports a missing file itself.
    if (bytes) known->second = platform::PngProblem(*bytes, platform::kSpriteLimit);
  } catch (const platform::AssetError& error) {
    // A read that fails is remembered like a bad picture, so it is not tried again for the next
    // record.
    known->second = error.what();
  }
  return known->second;
}

void ContentRecordChecker::SpriteList(const std::string& file, const std::string& path,
                                      const std::vector<std::string>& sprites) {
  for (std::size_t i = 0; i < sprites.size(); ++i) Sprite(file, IndexPath(path, i), sprites[i]);
}

// Checks in two steps, so that the message says what to mend: first whether the path is valid and
// the file is there, then whether the file can be read. `what` opens the sentence and says who
// wants the sound.
void ContentRecordChecker::Sound(const std::string& file, const std::string& path, const std::string& sound,
                                 std::string_view what) {
  if (sound.empty()) return;
  try {
    if (!target_.assets.Exists(sound, platform::AssetKind::Sound)) {
      Report(file, path, fmt::format("{} {}, which is in no asset folder ({}.ogg or .wav)", what, sound, sound));
      return;
    }
  } catch (const platform::AssetError& error) {
    Report(file, path, fmt::format("{} \"{}\", which is not an asset path: {}", what, sound, error.what()));
    return;
  }
  try {
    target_.assets.CheckReadable(sound, platform::AssetKind::Sound);
  } catch (const platform::AssetError& error) {
    Report(file, path, fmt::format("{} {}, which cannot be played: {}", what, sound, error.what()));
  }
}

// Checks that a story can be opened by the event or rule that `what` describes. The scene is
// looked for in the played mod's own assets alone, so one that only the shared mod has is reported
// as missing.
void ContentRecordChecker::Story(const std::string& file, const std::string& path, const std::string& name,
                                 std::string_view what) {
  if (!target_.playedMod) return;
  const std::string assetPath = fmt::format(
      "{}/{}", GameConfigDataManager::GetModPath(GameConfigDataManager::PathType::Story, target_.modName), name);
  try {
    if (!target_.modAssets.Exists(assetPath, platform::AssetKind::Scene)) {
      Report(file, path,
             fmt::format("{} the story \"{}\", which mod {} does not have ({}.scene.json)", what, name, target_.modName,
                         assetPath));
    } else if (target_.config.LoadStory(name) == nullptr) {
      Report(file, path, fmt::format("{} the story \"{}\", whose scene file cannot be read", what, name));
    }
  } catch (const platform::AssetError& error) {
    Report(file, path, fmt::format("{} the story \"{}\", which is not a story name: {}", what, name, error.what()));
  }
}

// Looks for a negative argument of the two abilities that hurt the hero before the fight.
// Abilities and arguments are parallel lists, so the place of an ability gives the place of its
// argument: with FixedDamage as the second ability, an argument of "-5" in the second place is
// reported at index 1.
void ContentRecordChecker::PreBattleDamage(const std::string& file, const std::string& path,
                                           const model::MonsterAttributes& monster) {
  using Ability = model::MonsterAbilitiesType;
  // With lists of different length the index found in one could lie outside the other.
  if (monster.abilities.size() != monster.abilitiesArgs.size()) return;  // reported by the loader
  for (const Ability ability : {Ability::FixedDamage, Ability::PercentageDamage}) {
    // This finds the first entry of the ability; a repeated one further on is not looked at.
    const auto first = std::ranges::find(monster.abilities, ability);
    if (first == monster.abilities.end()) continue;
    const auto index = static_cast<std::size_t>(first - monster.abilities.begin());
    std::int32_t value = 0;
    // Text that is no whole number is passed over here, and 0 is allowed.
    if (!model::TryParseInt32(monster.abilitiesArgs[index], value) || value >= 0) continue;
    // The fight does not heal the hero by a negative pre-battle damage, but the prediction
    // would count it, and understate the cost of the fight.
    Report(file, IndexPath(JoinPath(path, "abilitiesArgs"), index),
           fmt::format("the {} argument must be 0 or more, found {}", model::EnumName(ability), value));
  }
}

// Cells count from 0 on both axes, so with a mapSize of 11 the cell (0, 10) passes while (11, 0)
// and (-1, 4) are reported.
void ContentRecordChecker::RequireFloorCell(const std::string& file, const std::string& path, platform::Vector2Int cell,
                                            std::string_view what) {
  const int size = model::ConstGameData::mapSize;
  if (cell.x >= 0 && cell.x < size && cell.y >= 0 && cell.y < size) return;
  Report(
      file, path,
      fmt::format("{} the cell ({}, {}), which is off the floor (cells are 0 to {})", what, cell.x, cell.y, size - 1));
}

// Reports a start cell whose element has canPass false. The cell is looked up in the loaded floor
// that the hero starts on.
void ContentRecordChecker::StartCellFree(const std::string& file, const std::string& path,
                                         const model::PlayerAttributes& hero) {
  const model::LayerModel* floor = target_.config.LayerModelOf(hero.layer);
  const int size = model::ConstGameData::mapSize;
  const platform::Vector2Int cell = hero.cellPos;
  if (floor == nullptr || cell.x < 0 || cell.x >= size || cell.y < 0 || cell.y >= size) return;  // reported
  // Cells are stored x first: each x owns a run of `size` cells and y counts within it. With a
  // size of 11, the cell (2, 3) is entry 2 * 11 + 3 = 25. The range check above must come first,
  // as a negative coordinate would turn into a huge index.
  const std::size_t index = static_cast<std::size_t>(cell.x) * size + static_cast<std::size_t>(cell.y);
  // A floor may hold fewer cells than the full square, and reading past its end would be
  // undefined.
  if (index >= floor->mapData.size()) return;
  const model::MapElementModel* there = target_.config.GetElementByIndex(floor->mapData[index]);
  // No element means the cell is empty or its number is unknown; neither is reported here as
  // blocking the hero.
  if (there == nullptr || there->canPass) return;
  Report(file, path,
         fmt::format("the hero starts on the cell ({}, {}) of floor {}, which holds \"{}\", a cell he cannot stand in",
                     cell.x, cell.y, hero.layer, there->tileID));
}

// ---- names of the loaded mod -----------------------------------------------------------------

void ContentRecordChecker::RequireDialog(const std::string& file, const std::string& path, const std::string& name,
                                         std::string_view what) {
  // A mod without a dialogue table is treated like one whose table lacks the name.
  if (target_.config.dialogsModel && target_.config.dialogsModel->Contains(name)) return;
  Report(file, path, fmt::format("{} the dialogue \"{}\", which {} does not have", what, name, LayeredModsText()));
}

// Reports a floor number that the played mod has no loaded floor for. A shared mod checked by
// itself is not asked, since its records may point to floors that the played mod brings.
void ContentRecordChecker::RequireFloor(const std::string& file, const std::string& path, std::int32_t layer,
                                        std::string_view what) {
  if (!target_.playedMod || target_.config.LayerModelOf(layer) != nullptr) return;
  // A floor record that did not read is left out: the floor may be missing for that reason alone.
  const std::vector<model::RecordProblem> loaded = target_.config.LoadProblems();
  // The load problems do not say which floor was lost, so one problem in any .layer.json file is
  // enough to add the hint. It is worded as a possibility and does not replace the report.
  const bool floorLeftOut = std::any_of(loaded.begin(), loaded.end(), [](const model::RecordProblem& problem) {
    return problem.file.ends_with(".layer.json");
  });
  Report(file, path,
         fmt::format("{} floor {}, which mod {} does not have{}", what, layer, target_.modName,
                     floorLeftOut ? " (a floor record with a problem reported here is left out)" : ""));
}

void ContentRecordChecker::RequireElement(const std::string& file, const std::string& path, const std::string& tileID,
                                          std::string_view what) {
  // Looks in the loaded config, where the played mod and its shared mod are layered, so an element
  // from either will do.
  if (target_.config.GetElementById(tileID) != nullptr) return;
  Report(file, path, fmt::format("{} the element \"{}\", which {} does not have", what, tileID, LayeredModsText()));
}

void ContentRecordChecker::RequireTileIndex(const std::string& file, const std::string& path, std::int32_t tileIndex,
                                            std::string_view what) {
  // 0 marks an empty cell and needs no element, so it passes without a lookup.
  if (tileIndex == 0 || target_.config.GetElementByIndex(tileIndex) != nullptr) return;
  Report(file, path, fmt::format("{} tileIndex {}, which no element of {} has", what, tileIndex, LayeredModsText()));
}

}  // namespace stairwise::content_check
