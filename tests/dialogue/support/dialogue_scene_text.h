// The dialogue and story panels as scene data: the object trees the game scene holds, used by the tests.
#pragma once

namespace dialogue_test {

// The dialogue manager's object, placed among the managers.
inline constexpr const char* kDialogManagerObject = R"json({
  "name": "DialogManager",
  "components": [{"type": "DialogManager", "fields": {"dialogPanel": "Canvas/DialogPanel#DialogPanel"}}]
})json";

// The dialogue panel, a child of the scene's "Canvas" (1080 x 1920 layout units, pivot at the
// screen's centre). Its pivot is its bottom edge, so it grows upward as SizeMatch sets its
// height; the column "Content" (speaker row, text, options) grows upward from above the next
// button. "Blocker" catches every tap on the screen while the panel is shown. The option pool
// is Option0 … Option3.
inline constexpr const char* kDialogPanelTree = R"json({
  "name": "DialogPanel",
  "active": false,
  "rect": {"position": [0, -400], "size": [1000, 280], "pivot": [0.5, 0]},
  "components": [
    {"type": "Image", "fields": {"color": "#1E1E2EE6"}},
    {
      "type": "DialogPanel",
      "fields": {
        "speakerIcon": "Canvas/DialogPanel/Content/Speaker/Icon#Image",
        "speakerName": "Canvas/DialogPanel/Content/Speaker/Name#Text",
        "textContent": "Canvas/DialogPanel/Content/Text#Text",
        "nextBtn": "Canvas/DialogPanel/Next_Btn#Button",
        "optionContent": "Canvas/DialogPanel/Content/Options",
        "content": "Canvas/DialogPanel/Content"
      }
    }
  ],
  "children": [
    {
      "name": "Blocker",
      "rect": {"position": [0, -560], "size": [1080, 1920], "pivot": [0.5, 0]},
      "components": [{"type": "TapCatcher"}]
    },
    {
      "name": "Content",
      "rect": {"position": [0, 70], "size": [920, 0], "pivot": [0.5, 0]},
      "components": [
        {
          "type": "VerticalLayoutGroup",
          "fields": {
            "spacing": 12,
            "controlChildWidth": true,
            "controlChildHeight": true,
            "fitContentHeight": true
          }
        }
      ],
      "children": [
        {
          "name": "Speaker",
          "rect": {"size": [920, 72]},
          "children": [
            {
              "name": "Icon",
              "rect": {"position": [-424, 0], "size": [72, 72]},
              "components": [{"type": "Image", "fields": {"raycastTarget": false, "preserveAspect": true}}]
            },
            {
              "name": "Name",
              "rect": {"position": [46, 0], "size": [828, 72]},
              "components": [
                {"type": "Text", "fields": {"fontSize": 36, "alignment": "MiddleLeft", "color": "#FFD27FFF"}}
              ]
            }
          ]
        },
        {
          "name": "Text",
          "rect": {"size": [920, 40]},
          "components": [
            {"type": "Text", "fields": {"fontSize": 34, "lineSpacing": 1.25, "fitContentHeight": true}}
          ]
        },
        {
          "name": "Options",
          "rect": {"size": [920, 0]},
          "components": [
            {
              "type": "VerticalLayoutGroup",
              "fields": {"spacing": 8, "controlChildWidth": true, "fitContentHeight": true}
            }
          ],
          "children": [
            {
              "name": "Option0",
              "active": false,
              "rect": {"size": [920, 64]},
              "components": [
                {"type": "Image", "fields": {"color": "#3A3A5CFF"}},
                {"type": "Button"},
                {
                  "type": "PlayerOptionItem",
                  "fields": {
                    "S_Button": "Canvas/DialogPanel/Content/Options/Option0#Button",
                    "S_OptionText": "Canvas/DialogPanel/Content/Options/Option0/Text#Text",
                    "icon": "Canvas/DialogPanel/Content/Options/Option0/Icon#Image"
                  }
                }
              ],
              "children": [
                {
                  "name": "Icon",
                  "active": false,
                  "rect": {"position": [-428, 0], "size": [48, 48]},
                  "components": [
                    {"type": "Image", "fields": {"raycastTarget": false, "preserveAspect": true}}
                  ]
                },
                {
                  "name": "Text",
                  "rect": {"position": [36, 0], "size": [800, 64]},
                  "components": [{"type": "Text", "fields": {"fontSize": 32, "alignment": "MiddleLeft"}}]
                }
              ]
            },
            {
              "name": "Option1",
              "active": false,
              "rect": {"size": [920, 64]},
              "components": [
                {"type": "Image", "fields": {"color": "#3A3A5CFF"}},
                {"type": "Button"},
                {
                  "type": "PlayerOptionItem",
                  "fields": {
                    "S_Button": "Canvas/DialogPanel/Content/Options/Option1#Button",
                    "S_OptionText": "Canvas/DialogPanel/Content/Options/Option1/Text#Text",
                    "icon": "Canvas/DialogPanel/Content/Options/Option1/Icon#Image"
                  }
                }
              ],
              "children": [
                {
                  "name": "Icon",
                  "active": false,
                  "rect": {"position": [-428, 0], "size": [48, 48]},
                  "components": [
                    {"type": "Image", "fields": {"raycastTarget": false, "preserveAspect": true}}
                  ]
                },
                {
                  "name": "Text",
                  "rect": {"position": [36, 0], "size": [800, 64]},
                  "components": [{"type": "Text", "fields": {"fontSize": 32, "alignment": "MiddleLeft"}}]
                }
              ]
            },
            {
              "name": "Option2",
              "active": false,
              "rect": {"size": [920, 64]},
              "components": [
                {"type": "Image", "fields": {"color": "#3A3A5CFF"}},
                {"type": "Button"},
                {
                  "type": "PlayerOptionItem",
                  "fields": {
                    "S_Button": "Canvas/DialogPanel/Content/Options/Option2#Button",
                    "S_OptionText": "Canvas/DialogPanel/Content/Options/Option2/Text#Text",
                    "icon": "Canvas/DialogPanel/Content/Options/Option2/Icon#Image"
                  }
                }
              ],
              "children": [
                {
                  "name": "Icon",
                  "active": false,
                  "rect": {"position": [-428, 0], "size": [48, 48]},
                  "components": [
                    {"type": "Image", "fields": {"raycastTarget": false, "preserveAspect": true}}
                  ]
                },
                {
                  "name": "Text",
                  "rect": {"position": [36, 0], "size": [800, 64]},
                  "components": [{"type": "Text", "fields": {"fontSize": 32, "alignment": "MiddleLeft"}}]
                }
              ]
            },
            {
              "name": "Option3",
              "active": false,
              "rect": {"size": [920, 64]},
              "components": [
                {"type": "Image", "fields": {"color": "#3A3A5CFF"}},
                {"type": "Button"},
                {
                  "type": "PlayerOptionItem",
                  "fields": {
                    "S_Button": "Canvas/DialogPanel/Content/Options/Option3#Button",
                    "S_OptionText": "Canvas/DialogPanel/Content/Options/Option3/Text#Text",
                    "icon": "Canvas/DialogPanel/Content/Options/Option3/Icon#Image"
                  }
                }
              ],
              "children": [
                {
                  "name": "Icon",
                  "active": false,
                  "rect": {"position": [-428, 0], "size": [48, 48]},
                  "components": [
                    {"type": "Image", "fields": {"raycastTarget": false, "preserveAspect": true}}
                  ]
                },
                {
                  "name": "Text",
                  "rect": {"position": [36, 0], "size": [800, 64]},
                  "components": [{"type": "Text", "fields": {"fontSize": 32, "alignment": "MiddleLeft"}}]
                }
              ]
            }
          ]
        }
      ]
    },
    {
      "name": "Next_Btn",
      "rect": {"position": [420, 40], "size": [120, 56]},
      "components": [{"type": "Image", "fields": {"color": "#5A5A8CFF"}}, {"type": "Button"}],
      "children": [
        {
          "name": "Text",
          "rect": {"size": [120, 56]},
          "components": [
            {"type": "Text", "fields": {"text": "继续", "fontSize": 30, "alignment": "MiddleCenter"}}
          ]
        }
      ]
    }
  ]
})json";

// The story panel, a child of "Canvas": the story scene goes under "Content". Its back button
// is named "BackToGame_Btn", so the main screen also closes the panel with it.
inline constexpr const char* kStoryPanelTree = R"json({
  "name": "StoryPanel",
  "active": false,
  "rect": {"size": [1080, 1920]},
  "components": [
    {"type": "Image", "fields": {"color": "#000000E6"}},
    {"type": "StoryPanel", "fields": {"backBtn": "Canvas/StoryPanel/BackToGame_Btn#Button"}}
  ],
  "children": [
    {"name": "Content", "rect": {"position": [0, 100], "size": [1080, 1600]}},
    {
      "name": "BackToGame_Btn",
      "rect": {"position": [0, -840], "size": [360, 100]},
      "components": [{"type": "Image", "fields": {"color": "#5A5A8CFF"}}, {"type": "Button"}],
      "children": [
        {
          "name": "Text",
          "rect": {"size": [360, 100]},
          "components": [
            {"type": "Text", "fields": {"text": "返回", "fontSize": 40, "alignment": "MiddleCenter"}}
          ]
        }
      ]
    }
  ]
})json";

}  // namespace dialogue_test
