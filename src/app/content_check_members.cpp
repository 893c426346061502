// Unknown members of record files: the described fields of each record kind are its known names.
#include "app/content_check_members.h"

#include <array>
#include <type_traits>

#include <fmt/format.h>

#include "platform/nearest_name.h"
#include "model/record_fields.h"
#include "model/record_json.h"
#include "script/script_types.h"

namespace stairwise::content_check {
namespace {

using model::RecordProblem;

// The members an event or condition written as {"args": "<text>"} holds.
constexpr std::array<std::string_view, 1> kScriptWrapperNames = {"args"};
// A floor may give its cells as a drawing with a legend instead of mapData.
constexpr std::array<std::string_view, 2> kFloorDrawingNames = {"mapRows", "legend"};

// Built at compile time from the KeyType table, so a key added there becomes a known script member
// without a change here. "eventType" is no KeyType entry and takes place 0, which moves the
// table's entry i to place i + 1 and makes the array one longer than the table.
constexpr auto kScriptNames = [] {
  std::array<std::string_view, 1 + model::EnumTraits<KeyType>::entries.size()> names{};
  names[0] = "eventType";
  for (std::size_t i = 0; i < model::EnumTraits<KeyType>::entries.size(); ++i) {
    names[i + 1] = model::EnumTraits<KeyType>::entries[i].name;
  }
  return names;
}();

// Tells vectors from other types and gives their element type as Item, so that MemberWalk::Member
// can go into lists of records.
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {
  using Item = T;
};

// The JSON names of the described fields of a record kind.
class NameCollector {
 public:
  // The value is unused; it is taken so that the call fits what Describe passes, and the trailing
  // pack accepts whatever tags a field carries.
  template <typename T, typename... Tags>
  void operator()(std::string_view name, const T&, Tags...) {
    // A view does not own its text, so the names passed by the description must outlive the
    // collected list, as string literals do.
    names.push_back(name);
  }
  std::vector<std::string_view> names;
};

// Runs the record's own description over an empty record, so the known names follow the described
// fields and need no second list. The two drawing names of a floor are added by hand.
template <typename Record>
std::vector<std::string_view> KnownNames() {
  NameCollector collector;
  const Record record{};
  model::Describe(record, collector);
  if constexpr (std::is_same_v<Record, model::LayerModel>) {
    collector.names.insert(collector.names.end(), kFloorDrawingNames.begin(), kFloorDrawingNames.end());
  }
  return collector.names;
}

// Walks a JSON value beside the C++ type it is read into. Object checks the member names of one
// record, Descend visits its described fields, and Member picks by type whether to go on into a
// record, a list or a script. It holds references, so the file name and the warnings list must
// outlive it.
class MemberWalk {
 public:
  MemberWalk(const std::string& file, std::vector<RecordProblem>& warnings) : file_(file), warnings_(warnings) {}

  template <typename Record>
  void Object(const rapidjson::Value& json, const std::string& path) {
    if (!json.IsObject()) return;  // the reader reports what is not an object
    const std::vector<std::string_view> known = KnownNames<Record>();
    Unknown(json, path, known, "a member the record does not read");
    // The empty record serves for its field types alone; the values come from the JSON, which may
    // lack some of the fields.
    const Record record{};
    Descend<Record> descend{*this, json, path};
    model::Describe(record, descend);
  }

  // An event or condition: the script object itself is checked with its text; only the
  // members beside "args" of the wrapped form are left to check here.
  void Script(const rapidjson::Value& json, const std::string& path) {
    // An event without "args" is itself the script object and is left alone here.
    if (!json.IsObject() || !json.HasMember("args")) return;
    Unknown(json, path, kScriptWrapperNames, "a member beside \"args\" that nothing reads");
  }

  // Chooses by the C++ type what to check in the value. Scripts come first, because they have
  // their own rule for members. Lists call this again for each item with the index added to the
  // path, so nested lists work too. Types without a description, such as numbers and strings,
  // match no branch and are passed over.
  template <typename T>
  void Member(const rapidjson::Value& json, const std::string& path) {
    if constexpr (std::is_same_v<T, model::EventConfig> || std::is_same_v<T, model::ConditionConfig>) {
      Script(json, path);
    } else if constexpr (IsVector<T>::value) {
      // A value of the wrong kind is skipped, since Size and indexing need an array.
      if (!json.IsArray()) return;
      for (rapidjson::SizeType i = 0; i < json.Size(); ++i) {
        Member<typename IsVector<T>::Item>(json[i], model::IndexPath(path, i));
      }
    } else if constexpr (std::is_class_v<T> &&
                         requires(NameCollector & names, const T& record) { model::Describe(record, names); }) {
      Object<T>(json, path);
    }
  }

 private:
  template <typename Owner>
  struct Descend {
    MemberWalk& walk;
    const rapidjson::Value& json;
    const std::string& path;

    template <typename T, typename... Tags>
    void operator()(std::string_view name, const T&, Tags...) {
      // StringRef with a length refers to the name without copying it, and the view need not end
      // in a zero.
      const auto member = json.FindMember(
          rapidjson::Value(rapidjson::StringRef(name.data(), static_cast<rapidjson::SizeType>(name.size()))));
      // A described field that the file leaves out has nothing inside to check and is no warning.
      if (member == json.MemberEnd()) return;
      walk.Member<T>(member->value, model::JoinPath(path, name));
    }
  };

  void Unknown(const rapidjson::Value& json, const std::string& path, std::span<const std::string_view> known,
               std::string_view what) {
    for (const auto& member : json.GetObject()) {
      // The length is passed on, so a name that contains a zero character is compared and reported
      // whole.
      const std::string_view name(member.name.GetString(), member.name.GetStringLength());
      bool isKnown = false;
      for (std::string_view knownName : known) isKnown = isKnown || knownName == name;
      if (isKnown) continue;
      // The walk does not go inside an unknown member, so it gives one warning however much it
      // holds.
      warnings_.push_back(RecordProblem{file_, model::JoinPath(path, name), UnknownMemberText(what, name, known)});
    }
  }

  const std::string& file_;
  std::vector<RecordProblem>& warnings_;
};

}  // namespace

std::string UnknownMemberText(std::string_view what, std::string_view written,
                              std::span<const std::string_view> known) {
  return fmt::format("\"{}\" is {}, so it is passed over{}", written, what, platform::DidYouMean(written, known));
}

std::span<const std::string_view> ScriptMemberNames() { return kScriptNames; }

template <typename Record>
void WarnUnknownMembers(const rapidjson::Value& json, const std::string& file, const std::string& path,
                        std::vector<RecordProblem>& warnings) {
  MemberWalk(file, warnings).Object<Record>(json, path);
}

// The template's body stands in this file, so other files can link only the record kinds
// instantiated here. A new kind needs its own line, or its callers fail to link.
template void WarnUnknownMembers<model::MapElementModel>(const rapidjson::Value&, const std::string&,
                                                         const std::string&, std::vector<RecordProblem>&);
template void WarnUnknownMembers<model::LayerModel>(const rapidjson::Value&, const std::string&, const std::string&,
                                                    std::vector<RecordProblem>&);
template void WarnUnknownMembers<model::GlobalConfigModel>(const rapidjson::Value&, const std::string&,
                                                           const std::string&, std::vector<RecordProblem>&);
template void WarnUnknownMembers<model::DialogsModel>(const rapidjson::Value&, const std::string&, const std::string&,
                                                      std::vector<RecordProblem>&);

}  // namespace stairwise::content_check
