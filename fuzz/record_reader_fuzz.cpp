// Fuzz target: the record reader of each record kind; the first byte chooses the kind.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/dialog_models.h"
#include "model/global_config_model.h"
#include "model/layer_model.h"
#include "model/map_element_model.h"
#include "model/record_reader.h"
#include "platform/json_reading.h"

namespace {

// The byte after which the JSON text begins picks a record kind, and the parsed document goes to
// that kind's reader. Text that is not JSON in valid UTF-8 ends the run before a reader is called.
template <typename Record>
void Read(const rapidjson::Value& json) {
  std::vector<model::RecordProblem> problems;
  // A top-level array is read one element at a time; any other value is handed over as a single
  // record.
  if (!json.IsArray()) {
    model::ReadRecord<Record>(json, "fuzz", problems);
    return;
  }
  for (const rapidjson::Value& record : json.GetArray()) model::ReadRecord<Record>(record, "fuzz", problems, "[0]");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without this check, data[0] would be out of bounds and size - 1 would wrap around.
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  rapidjson::Document document;
  platform::JsonReadError error;
  if (!platform::ReadJson<rapidjson::kParseValidateEncodingFlag>(text, document, error)) return 0;
  switch (data[0] % 4) {
    case 0:
      Read<model::MapElementModel>(document);
      break;
    case 1:
      Read<model::LayerModel>(document);
      break;
    case 2:
      Read<model::GlobalConfigModel>(document);
      break;
    default:
      Read<model::DialogsModel>(document);
      break;
  }
  return 0;
}
