// Tests that each record's description lists every member of the record but those derived from others.
#include <cstddef>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "model/record_fields.h"

namespace model {

// Converts to any member type, so that a record's members can be counted by how many
// initialisers its aggregate initialisation takes. Outside the unnamed namespace: its
// conversion is only named in unevaluated checks and never defined.
struct AnyRecordMember {
  template <typename T>
  operator T() const;
};

namespace {

template <typename Record, std::size_t... I>
constexpr bool TakesInitialisers(std::index_sequence<I...>) {
  return requires { Record{(void(I), AnyRecordMember{})...}; };
}

template <typename Record, std::size_t N = 0>
constexpr std::size_t MemberCount() {
  if constexpr (!TakesInitialisers<Record>(std::make_index_sequence<N + 1>())) {
    return N;
  } else {
    return MemberCount<Record, N + 1>();
  }
}

template <typename Record>
std::size_t DescribedCount() {
  std::size_t count = 0;
  Record record{};
  auto counter = [&count](std::string_view, auto&, auto...) { ++count; };
  Describe(record, counter);
  return count;
}

struct RecordCase {
  const char* record;
  std::size_t members;
  std::size_t described;
  // The members kept out of the description, with why.
  std::size_t notDescribed;
};

template <typename Record>
RecordCase Case(const char* name, std::size_t notDescribed = 0) {
  return {name, MemberCount<Record>(), DescribedCount<Record>(), notDescribed};
}

TEST(RecordFields, EveryMemberIsDescribed) {
  const RecordCase cases[] = {
      Case<PlayerAttributes>("PlayerAttributes", 1),    // abilityNumbers: read from the ability lists
      Case<MonsterAttributes>("MonsterAttributes", 1),  // abilityNumbers: read from the ability lists
      Case<LayerModel>("LayerModel", 1),                // mapRows: read with mapData, as its drawing
      Case<MapElementModel>("MapElementModel"),
      Case<PropAttributes>("PropAttributes"),
      Case<BlockAttributes>("BlockAttributes"),
      Case<NPCAttributes>("NPCAttributes"),
      Case<EffectAttributes>("EffectAttributes"),
      Case<DialogItem>("DialogItem"),
      Case<DialogStruct>("DialogStruct"),
      Case<DialogsModel>("DialogsModel"),
      Case<PlayerOptionModel>("PlayerOptionModel"),
      Case<PlayerInfo>("PlayerInfo"),
      Case<GlobalConfigModel>("GlobalConfigModel"),
      Case<ConditionsAndEvents>("ConditionsAndEvents"),
  };
  for (const RecordCase& record : cases) {
    EXPECT_EQ(record.members, record.described + record.notDescribed) << record.record;
  }
}

}  // namespace
}  // namespace model
