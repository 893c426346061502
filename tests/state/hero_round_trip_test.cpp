// Tests that every field of the hero's record description survives the save form and the record reader.
#include <string>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "model/record_reader.h"
#include "model/support/every_hero_field.h"
#include "model/support/json_text.h"
#include "state/save_json.h"

namespace {

using model::PlayerAttributes;
using model::test::HeroWithOtherValues;

TEST(HeroRoundTrip, TheSaveFormKeepsEveryField) {
  // Every field has a value of its own, so a field written under another's name shows too.
  const PlayerAttributes hero = HeroWithOtherValues();
  SaveDataModel save;
  save.playerAttributes = hero;
  const std::string text = state::WriteSaveJson(save);
  const state::JsonReadResult<SaveDataModel> read = state::ReadSaveJson(text);
  ASSERT_TRUE(read) << read.error << " in " << text;
  EXPECT_TRUE(read.value->playerAttributes == hero) << text;
}

TEST(HeroRoundTrip, TheRecordReaderTakesEveryFieldOfTheSaveForm) {
  const PlayerAttributes hero = HeroWithOtherValues();
  const std::string text = state::WritePlayerAttributesJson(hero);
  const rapidjson::Document json = model::test::ParseJson(text);
  std::vector<model::RecordProblem> problems;
  const std::optional<PlayerAttributes> read = model::ReadRecord<PlayerAttributes>(json, "hero", problems);
  ASSERT_TRUE(read.has_value()) << text << ": " << (problems.empty() ? "" : problems.front().ToString());
  EXPECT_TRUE(*read == hero) << text;
}

}  // namespace
