// The channels of the message center, with their names for error texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace QFrame {

// Every channel of the message bus. The game sends on OnAnimFrameChange, OnPlayerAttributesChange
// and OnSettingChange only; the other values are kept so the numbering stays stable.
enum class MessageType : std::int32_t {
  ChangeLanguage = 0,
  OoContinueClick = 1,
  OnPartClick = 2,
  OnPhotoFnish = 3,
  OnRecordClick = 4,
  OnOpenPDF = 5,
  GetDataOnOutline = 6,
  OnAreaClick = 7,
  RefrashUIOnPhotoFinish = 8,
  OnWndChange = 9,
  SetShellToggle = 10,
  SetCoreToggle = 11,
  OnCountClick = 12,
  OnFirstBtnClick = 13,
  OnSecondBtnClick = 14,
  OnSliderDrag = 15,
  OnNetAError = 16,
  OnSetTransparencyMode = 17,
  OnSelectChange = 18,
  LayerShow = 19,
  OnDeviceDataChange = 20,
  OnDeviceLogDataChange = 21,
  OnCableListChange = 22,
  OnCableClick = 23,
  EnterRoamming = 24,
  ChangeLOD = 25,
  OnDeviceSelect = 26,
  ChangeWndPanel = 27,
  IsPoint = 28,
  OnAnimFrameChange = 29,
  OnMEClean = 30,
  RefrashDanmage = 31,
  OnPlayerAttributesChange = 32,
  OnSettingChange = 33,
};

inline constexpr std::size_t kMessageTypeCount = 34;

// The enumerator's name ("OnSettingChange"); the decimal value for a value outside the enumeration.
inline std::string MessageTypeName(MessageType type) {
  constexpr std::array<std::string_view, kMessageTypeCount> names = {
      "ChangeLanguage",
      "OoContinueClick",
      "OnPartClick",
      "OnPhotoFnish",
      "OnRecordClick",
      "OnOpenPDF",
      "GetDataOnOutline",
      "OnAreaClick",
      "RefrashUIOnPhotoFinish",
      "OnWndChange",
      "SetShellToggle",
      "SetCoreToggle",
      "OnCountClick",
      "OnFirstBtnClick",
      "OnSecondBtnClick",
      "OnSliderDrag",
      "OnNetAError",
      "OnSetTransparencyMode",
      "OnSelectChange",
      "LayerShow",
      "OnDeviceDataChange",
      "OnDeviceLogDataChange",
      "OnCableListChange",
      "OnCableClick",
      "EnterRoamming",
      "ChangeLOD",
      "OnDeviceSelect",
      "ChangeWndPanel",
      "IsPoint",
      "OnAnimFrameChange",
      "OnMEClean",
      "RefrashDanmage",
      "OnPlayerAttributesChange",
      "OnSettingChange",
  };
  const auto index = static_cast<std::size_t>(type);
  if (index >= names.size()) return std::to_string(static_cast<std::int32_t>(type));
  return std::string(names[index]);
}

}  // namespace QFrame
