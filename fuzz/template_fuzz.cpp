// Fuzz target: text templates and formulas expanded against the live state of a started game.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "framework/main_game_manager.h"
#include "fuzz_game.h"
#include "platform/diagnostic_log.h"
#include "script/event_parser.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Game();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    QFrame::MainGameManager::Get<EventParser>().ParseStr(text);
  } catch (const std::exception&) {}
  try {
    EventParser::EvaluateNumericFormula(text);
  } catch (const std::exception&) {}
  platform::DiagnosticLog::Clear();
  return 0;
}
