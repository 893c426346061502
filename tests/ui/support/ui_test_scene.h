// Shared set-up of the UI tests: the UI components registered, a scene built from a scene text, a quiet log.
#pragma once

#include <memory>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/game_components.h"
#include "platform/component_registry.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/ui/ui_components.h"
#include "ui/log_panel.h"
#include "ui/main_ui.h"

namespace ui_test {

// A fresh scene (the current one) built from a scene text, with every component the text may
// name registered; a text the loader complains about fails the test.
inline std::unique_ptr<platform::Scene> BuildScene(std::string_view text) {
  platform::DiagnosticLog::SetEcho(false);
  stairwise::RegisterGameComponents();
  auto scene = std::make_unique<platform::Scene>();
  platform::SceneLoader loader;
  auto file = loader.Parse(text, "ui test scene");
  EXPECT_NE(file, nullptr);
  if (file) loader.LoadInto(*scene, *file);
  EXPECT_THAT(loader.Problems(), testing::IsEmpty());
  return scene;
}

}  // namespace ui_test
