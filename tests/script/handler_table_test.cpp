// Tests of the handler tables: every event type and condition type the game knows has one handler.
#include <cstdint>
#include <set>

#include <gtest/gtest.h>

#include "model/enum_names.h"
#include "script/event_parser.h"
#include "script/script_types.h"

namespace {

// The numbers that the names of the type cover, which must be 0 … count - 1.
template <typename Type>
std::set<std::int32_t> NamedNumbers() {
  // A set drops duplicates, so two names sharing one number would not show up here. What the
  // comparison with AllNumbers() can show is a gap or a number outside the range.
  std::set<std::int32_t> numbers;
  for (const auto& entry : model::EnumTraits<Type>::entries) numbers.insert(static_cast<std::int32_t>(entry.value));
  return numbers;
}

std::set<std::int32_t> AllNumbers(std::int32_t count) {
  std::set<std::int32_t> numbers;
  for (std::int32_t number = 0; number < count; ++number) numbers.insert(number);
  return numbers;
}

TEST(HandlerTable, TheNamesCoverEveryTypeNumber) {
  // Set equality works both ways: with a count of 3, the names must give exactly {0, 1, 2}, so
  // both a missing 1 and an extra 3 fail.
  EXPECT_EQ(NamedNumbers<EventType>(), AllNumbers(kEventTypeCount));
  EXPECT_EQ(NamedNumbers<ConditionType>(), AllNumbers(kConditionTypeCount));
}

TEST(HandlerTable, EveryEventTypeHasExactlyOneHandler) {
  for (const auto& [name, type] : model::EnumTraits<EventType>::entries) {
    // A count of 0 means that a named type was left out of the table, and 2 that it was entered
    // twice.
    EXPECT_EQ(EventParser::EventHandlerCount(type), 1) << "event type " << name;
  }
}

TEST(HandlerTable, EveryConditionTypeHasExactlyOneHandler) {
  for (const auto& [name, type] : model::EnumTraits<ConditionType>::entries) {
    EXPECT_EQ(EventParser::ConditionHandlerCount(type), 1) << "condition type " << name;
  }
}

TEST(HandlerTable, NumbersOutsideTheTypesHaveNoHandler) {
  // Valid numbers end at count - 1, so the count itself is the nearest number above the range, as
  // -1 is the nearest below it.
  for (const std::int32_t number : {-1, kEventTypeCount, 77}) {
    EXPECT_EQ(EventParser::EventHandlerCount(static_cast<EventType>(number)), 0) << number;
  }
  for (const std::int32_t number : {-1, kConditionTypeCount, 77}) {
    EXPECT_EQ(EventParser::ConditionHandlerCount(static_cast<ConditionType>(number)), 0) << number;
  }
}

}  // namespace
