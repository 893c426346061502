// Tests of ComponentCast: the same answers as dynamic_cast, from the first cast of a type on.
#include "platform/component_cast.h"

#include <gtest/gtest.h>

#include "platform/component.h"

namespace {

struct Drawn {
  virtual ~Drawn() = default;
  int layer = 3;
};
class Mover : public platform::Component {};
class Walker : public Mover {};
// A second base, so that the component part and the Drawn part lie at different addresses.
class Sprite : public Drawn, public platform::Component {};
class Other : public platform::Component {};

template <typename T>
void ExpectCastsAsDynamicCast(platform::Component& component) {
  for (int round = 0; round < 2; ++round) {  // the first cast fills the table, the second reads it
    EXPECT_EQ(platform::ComponentCast<T>(&component), dynamic_cast<T*>(&component)) << typeid(T).name();
    const platform::Component& constant = component;
    EXPECT_EQ(platform::ComponentCast<const T>(&constant), dynamic_cast<const T*>(&constant));
  }
}

TEST(ComponentCastTest, AnswersAsDynamicCastForEveryPairOfTypes) {
  Mover mover;
  Walker walker;
  Sprite sprite;
  Other other;
  for (platform::Component* component : std::initializer_list<platform::Component*>{&mover, &walker, &sprite, &other}) {
    ExpectCastsAsDynamicCast<Mover>(*component);
    ExpectCastsAsDynamicCast<Walker>(*component);
    ExpectCastsAsDynamicCast<Sprite>(*component);
    ExpectCastsAsDynamicCast<Drawn>(*component);
    ExpectCastsAsDynamicCast<Other>(*component);
    ExpectCastsAsDynamicCast<platform::Component>(*component);
  }
}

TEST(ComponentCastTest, ACrossCastReachesTheOtherBaseOfEveryObjectOfTheType) {
  Sprite first;
  Sprite second;
  second.layer = 9;
  EXPECT_EQ(platform::ComponentCast<Drawn>(static_cast<platform::Component*>(&first))->layer, 3);
  EXPECT_EQ(platform::ComponentCast<Drawn>(static_cast<platform::Component*>(&second))->layer, 9);
  EXPECT_EQ(platform::ComponentCast<Mover>(static_cast<platform::Component*>(nullptr)), nullptr);
}

}  // namespace
