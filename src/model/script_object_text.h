// Turning a script written as a JSON object in a record into the script text that records store.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "model/record_json.h"

namespace model {

// `{"eventType": "AddHP", "Value": 200, "Switch2": true}` becomes the compact text
// {"eventType":"AddHP","Value":"200","Switch2":"true"}: members in their order, every value a
// string (numbers as their decimal text, booleans as true/false). A value that is null, an
// array or an object is reported at its member's path; false then.
bool ScriptObjectToText(const rapidjson::Value& object, const std::string& path, RecordReadContext& context,
                        std::string& out);

}  // namespace model
