// GameSettingItem: the members of a stored setting and the settings text.
#include "state/game_setting_item.h"

namespace state {

template <>
struct JsonFields<GameSettingItem> {
  template <typename Item, typename Field>
  static void Visit(Item& item, Field&& field) {
    field("value", item.value);
    field("saveTime", item.saveTime);
    field("saveHour", item.saveHour);
  }
};

std::string WriteSettingsJson(const GameSettings& settings) {
  JsonTextWriter writer;
  writer.Write(settings);
  return writer.Text();
}

JsonReadResult<GameSettings> ReadSettingsJson(std::string_view text) { return ReadJsonText<GameSettings>(text); }

}  // namespace state
