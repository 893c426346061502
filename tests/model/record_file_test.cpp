// Tests of reading record files: the records of a file or folder, and the problems of files that do not read.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/record_file.h"
#include "platform/support/temp_asset_root.h"

namespace model {
namespace {

using platform::AssetKind;
using testing::ElementsAre;

// Where each visited record was: "file path".
struct Visits {
  std::vector<std::string> places;
  // An entry that is not an object still reaches the visitor, and the mark left here lets a test
  // see that it was passed on.
  void operator()(const rapidjson::Value& json, const std::string& file, const std::string& path) {
    places.push_back(file + " " + path + (json.IsObject() ? "" : " (not an object)"));
  }
};

// googletest builds a new fixture for each test, so neither the files put under `root` nor the
// collected problems carry over.
class RecordFileTest : public testing::Test {
 protected:
  std::string File(const std::string& relative) const { return root.Path() + "/" + relative; }

  platform_test::TempAssetRoot root;
  // Declared after `root` because members are initialised in declaration order and this one calls
  // `root.Path()`.
  platform::AssetLoader assets{std::vector<std::string>{root.Path()}};
  std::vector<RecordProblem> problems;
};

TEST_F(RecordFileTest, AnObjectIsOneRecordAndAnArrayHoldsOnePerEntry) {
  root.Put("M/a.element.json", R"({"tileID": "a"})");
  root.Put("M/sub/b.element.json", R"([{"tileID": "b"}, 3])");
  Visits visits;
  VisitRecords(assets, "M", AssetKind::Element, &problems, visits);
  // A lone object has an empty path, which leaves the trailing space; an array entry has its
  // index, as in "[1]".
  EXPECT_THAT(visits.places, ElementsAre(File("M/a.element.json") + " ", File("M/sub/b.element.json") + " [0]",
                                         File("M/sub/b.element.json") + " [1] (not an object)"));
  // The bare 3 in the array is no problem at this level: judging an entry is left to the visitor.
  EXPECT_TRUE(problems.empty());
}

TEST_F(RecordFileTest, AMissingFileIsNoProblem) {
  Visits visits;
  VisitRecordFile(assets, "M/none", AssetKind::Dialogue, &problems, visits);
  EXPECT_TRUE(visits.places.empty());
  EXPECT_TRUE(problems.empty());
}

TEST_F(RecordFileTest, TextThatIsNotJsonIsReportedAtItsLineAndColumn) {
  root.Put("M/bad.layer.json", "{\n  \"layerIndex\": 1\n  \"layerName\": \"x\"\n}");
  root.Put("M/good.layer.json", "{}");
  Visits visits;
  VisitRecords(assets, "M", AssetKind::Floor, &problems, visits);
  // The broken file yields no visit, yet it does not stop the good one from being read.
  EXPECT_THAT(visits.places, ElementsAre(File("M/good.layer.json") + " "));
  EXPECT_THAT(problems, ElementsAre(RecordProblem{
                            File("M/bad.layer.json"), "",
                            "unreadable JSON at line 3, column 3: Missing a comma or '}' after an object member."}));
}

TEST_F(RecordFileTest, TextThatIsNotUtf8IsReported) {
  // The byte e9 is é in Latin-1. In UTF-8 it would open a three-byte sequence, which the quote
  // after it cannot continue.
  root.Put("M/latin.global.json", "{\"name\": \"caf\xe9\"}");
  EXPECT_FALSE(ReadRecordFile(assets, "M/latin", AssetKind::Global, &problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems.front().file, File("M/latin.global.json"));
  EXPECT_THAT(problems.front().problem, testing::StartsWith("unreadable JSON at line 1, column"));
}

TEST_F(RecordFileTest, WithoutAListTheProblemsAreLeftToWhoReadTheFilesFirst) {
  // A null list is allowed: the unreadable file still gives no result, and its problem goes
  // nowhere.
  root.Put("M/bad.layer.json", "{");
  EXPECT_FALSE(ReadRecordFile(assets, "M/bad", AssetKind::Floor, nullptr));
}

TEST_F(RecordFileTest, AnInvalidAssetPathIsReportedAtThePath) {
  EXPECT_FALSE(ReadRecordFile(assets, "M/../x", AssetKind::Floor, &problems));
  ASSERT_EQ(problems.size(), 1u);
  // The problem names the asset path as the caller gave it, without root folder or extension,
  // unlike the problems of files that were opened.
  EXPECT_EQ(problems.front().file, "M/../x");
}

}  // namespace
}  // namespace model
