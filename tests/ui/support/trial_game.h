// A running game of the fixture mod Trial in this process, driven by the headless driver, for the panel tests.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "framework/main_game_manager.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/scene_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"
#include "support/temp_folder.h"
#include "ui/main_ui.h"

namespace ui_test {

// The game scene over the test fixtures, with saves in a fresh folder, and Trial started.
class TrialGame : public testing::Test {
 protected:
  void SetUp() override {
    platform::DiagnosticLog::SetEcho(false);
    ASSERT_TRUE(game.Load());
    driver = std::make_unique<stairwise::HeadlessDriver>(game);
    Run("start Trial\nstate\n");  // the state line takes the start's log lines
  }

  // Runs driver commands, failing the test on an error; returns the state lines printed.
  std::vector<rapidjson::Document> Run(const std::string& commands) {
    std::istringstream input(commands);
    std::ostringstream output, errors;
    EXPECT_EQ(driver->Run(input, output, errors), 0) << errors.str();
    std::vector<rapidjson::Document> states;
    std::istringstream lines(output.str());
    for (std::string line; std::getline(lines, line);) {
      states.emplace_back();
      states.back().Parse(line.c_str());
    }
    return states;
  }
  // The state line now.
  rapidjson::Document State() { return std::move(Run("state\n").back()); }
  // The texts of the open panel, as `state` reports them.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    const rapidjson::Document state = State();
    for (const auto& text : state["texts"].GetArray()) texts.emplace_back(text.GetString());
    return texts;
  }

  platform::Scene& Scene() { return game.GetScene(); }
  MainUI& Screen() { return *MainUI::Find(); }
  GameRunTimeData& Data() { return QFrame::MainGameManager::Get<GameRunTimeData>(); }
  GameConfigDataManager& Config() { return QFrame::MainGameManager::Get<GameConfigDataManager>(); }
  platform::SceneObject& Object(const std::string& path) {
    platform::SceneObject* found = Scene().Root().FindPath(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  template <typename T>
  T& Component(const std::string& path) {
    T* found = Object(path).GetComponent<T>();
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  // The first button of that name below the scene's root, shown or not.
  platform::Button& ButtonNamed(const std::string& name) {
    platform::SceneObject* found = Scene().Root().FindDescendant(name);
    EXPECT_NE(found, nullptr) << name;
    return *found->GetComponent<platform::Button>();
  }
  // The copy the content holds of a record, changed: for edge cases the fixture does not have.
  model::MapElementModel& EditableRecord(const std::string& tileID) {
    auto copy = std::make_shared<model::MapElementModel>(*Config().GetElementById(tileID));
    Config().mapElementConfigDic.Set(tileID, copy);
    Config().indexToMEModelDic.Set(copy->tileIndex, copy);
    return *copy;
  }

  static constexpr const char* kPanels = "Canvas/Panels/";

  test_support::TempFolder dataFolder{"panels"};
  stairwise::GameScene game{std::string(STAIRWISE_TEST_FIXTURES), dataFolder.Path().string()};
  std::unique_ptr<stairwise::HeadlessDriver> driver;
};

}  // namespace ui_test
