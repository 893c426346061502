// Record files: reading and parsing one, and visiting each record in it or in a folder of them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "model/record_json.h"
#include "model/record_problem.h"
#include "platform/asset_loader.h"

namespace model {

// One record file, read and parsed.
struct RecordFile {
  std::string file;  // the file's name as problems give it: the resolved file, else the asset path
  rapidjson::Document document;
};

// Reads and parses the record file at `assetPath`. Nothing when no root has the file, or when
// it cannot be read or is not JSON; these two are reported to `problems`, unless it is null (a
// caller that reads the files again after the loader, which has reported them).
std::optional<RecordFile> ReadRecordFile(const platform::AssetLoader& assets, const std::string& assetPath,
                                         platform::AssetKind kind, std::vector<RecordProblem>* problems);

// Calls visit(json, file, recordPath) for each record of one file: the file's top object, or each
// entry of its top array (at "[i]").
template <typename Visit>
void VisitRecordFile(const platform::AssetLoader& assets, const std::string& assetPath, platform::AssetKind kind,
                     std::vector<RecordProblem>* problems, Visit&& visit) {
  const std::optional<RecordFile> read = ReadRecordFile(assets, assetPath, kind, problems);
  if (!read) return;
  const rapidjson::Value& document = read->document;
  if (!document.IsArray()) {
    visit(document, read->file, std::string());
    return;
  }
  for (rapidjson::SizeType i = 0; i < document.Size(); ++i) visit(document[i], read->file, IndexPath("", i));
}

// VisitRecordFile for every file of the kind in `folder` and below, in the loader's order.
template <typename Visit>
void VisitRecords(const platform::AssetLoader& assets, const std::string& folder, platform::AssetKind kind,
                  std::vector<RecordProblem>* problems, Visit&& visit) {
  for (const std::string& assetPath : assets.ListAll(folder, kind)) {
    VisitRecordFile(assets, assetPath, kind, problems, visit);
  }
}

}  // namespace model
