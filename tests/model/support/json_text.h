// Test helper: parses a JSON text that the test itself wrote, failing the test when it does not parse.
#pragma once

#include <string_view>

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace model::test {

inline rapidjson::Document ParseJson(std::string_view text) {
  rapidjson::Document document;
  document.Parse(text.data(), text.size());
  EXPECT_FALSE(document.HasParseError()) << rapidjson::GetParseError_En(document.GetParseError()) << " in " << text;
  return document;
}

}  // namespace model::test
