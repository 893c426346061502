// Tests of MessageCenter: chains per channel, signature checks with their error texts, removal.
#include "framework/message_center.h"

#include <gtest/gtest.h>

#include "platform/runtime.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace QFrame {
namespace {

struct Attributes {
  int hp = 0;
};

// Each handler writes the listener's name first, so the shared log shows who was called, in what
// order and with which values. The log is borrowed and must outlive the listener.
struct Listener {
  std::vector<std::string>* log;
  std::string name;

  void OnNothing() { log->push_back(name); }
  void OnAttributes(const Attributes& attributes) { log->push_back(name + " " + std::to_string(attributes.hp)); }
  void OnTick(std::uint32_t tick) { log->push_back(name + " " + std::to_string(tick)); }
  // There is no space between the two arguments, so 3 and "x" are logged by "first" as "first 3x".
  void OnPair(int first, const std::string& second) { log->push_back(name + " " + std::to_string(first) + second); }
};

// The order of the fields matters: the listeners take the address of the log, and the actions take
// the addresses of the listeners. The actions are kept as fields so that a test can add and later
// remove the same one.
class MessageCenterTest : public ::testing::Test {
 protected:
  // The message of the MessageCenterError thrown by `call`, or "" when none is thrown.
  template <typename Call>
  static std::string ErrorOf(Call call) {
    // Only MessageCenterError is turned into text. An exception of another type leaves this helper
    // and fails the test instead of passing for a channel error.
    try {
      call();
    } catch (const MessageCenterError& error) {
      return error.what();
    }
    return "";
  }

  std::vector<std::string> log;
  Listener first{&log, "first"};
  Listener second{&log, "second"};
  Action<> firstNothing{&first, &Listener::OnNothing};
  Action<> secondNothing{&second, &Listener::OnNothing};
  // The handler takes a const reference while the action names the plain type. Signatures are
  // compared by the action's type arguments, so a broadcast of an Attributes value matches it.
  Action<Attributes> firstAttributes{&first, &Listener::OnAttributes};
};

constexpr MessageType kSetting = MessageType::OnSettingChange;

TEST_F(MessageCenterTest, BroadcastWithoutListenersDoesNothing) {
  EXPECT_NO_THROW(MessageCenter::Broadcast(kSetting));
  // An unused channel has no signature yet, so neither the empty call nor the one with an argument
  // can mismatch.
  EXPECT_NO_THROW(MessageCenter::Broadcast(kSetting, Attributes{}));
  EXPECT_TRUE(log.empty());
}

TEST_F(MessageCenterTest, CallsListenersInOrderAddedWithTheSameArguments) {
  Action<Attributes> secondAttributes(&second, &Listener::OnAttributes);
  MessageCenter::AddListener(MessageType::OnPlayerAttributesChange, firstAttributes);
  MessageCenter::AddListener(MessageType::OnPlayerAttributesChange, secondAttributes);
  MessageCenter::Broadcast(MessageType::OnPlayerAttributesChange, Attributes{42});
  EXPECT_EQ(log, (std::vector<std::string>{"first 42", "second 42"}));
}

TEST_F(MessageCenterTest, ChannelsAreIndependent) {
  MessageCenter::AddListener(kSetting, firstNothing);
  MessageCenter::AddListener(MessageType::OnAnimFrameChange, Action<std::uint32_t>(&second, &Listener::OnTick));
  // The type argument is needed: a plain 7 would be deduced as int and would not match the
  // unsigned channel.
  MessageCenter::Broadcast<std::uint32_t>(MessageType::OnAnimFrameChange, 7);
  MessageCenter::Broadcast(kSetting);
  // The log follows the order of the broadcasts, not that of the registrations, and each broadcast
  // reached one listener.
  EXPECT_EQ(log, (std::vector<std::string>{"second 7", "first"}));
}

TEST_F(MessageCenterTest, TwoArgumentChannel) {
  MessageCenter::AddListener(MessageType::IsPoint, Action<int, std::string>(&first, &Listener::OnPair));
  MessageCenter::Broadcast(MessageType::IsPoint, 3, std::string("x"));
  EXPECT_EQ(log, (std::vector<std::string>{"first 3x"}));
  // The same two types in the other order form another signature, so the call throws before OnPair
  // can run.
  EXPECT_THROW(MessageCenter::Broadcast(MessageType::IsPoint, std::string("x"), 3), MessageCenterError);
}

TEST_F(MessageCenterTest, AddingAnotherSignatureFailsAndKeepsTheChain) {
  MessageCenter::AddListener(kSetting, firstNothing);
  const std::string error = ErrorOf([&] { MessageCenter::AddListener(kSetting, firstAttributes); });
  // The message goes on with the names of both signatures, so only its fixed parts and the word
  // Attributes are checked, not the full text.
  EXPECT_TRUE(error.starts_with("尝试为事件OnSettingChange添加不同类型的委托，当前事件所对应的委托是")) << error;
  EXPECT_NE(error.find(",要添加的委托类型为"), std::string::npos) << error;
  EXPECT_NE(error.find("Attributes"), std::string::npos) << error;
  // The failed add must leave the channel as it was: the first listener is still called, once,
  // with the old signature.
  MessageCenter::Broadcast(kSetting);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(MessageCenterTest, BroadcastingWithWrongArgumentsFails) {
  MessageCenter::AddListener(kSetting, firstNothing);
  EXPECT_EQ(ErrorOf([] { MessageCenter::Broadcast(kSetting, Attributes{}); }),
            "OnSettingChange回调时，未传入正确的参数");
  MessageCenter::AddListener(MessageType::OnAnimFrameChange, Action<std::uint32_t>(&first, &Listener::OnTick));
  // The argument types must match exactly: an int is not the channel's unsigned tick.
  EXPECT_EQ(ErrorOf([] { MessageCenter::Broadcast(MessageType::OnAnimFrameChange, 5); }),
            "OnAnimFrameChange回调时，未传入正确的参数");
  // Leaving the argument out gives the same error as passing one of the wrong type.
  EXPECT_EQ(ErrorOf([] { MessageCenter::Broadcast(MessageType::OnAnimFrameChange); }),
            "OnAnimFrameChange回调时，未传入正确的参数");
  EXPECT_TRUE(log.empty());
}

TEST_F(MessageCenterTest, RemovingWithAnotherSignatureFailsAndKeepsTheChain) {
  MessageCenter::AddListener(kSetting, firstNothing);
  // The signature is checked before the listener is looked for. An absent listener with the right
  // signature would be ignored without an error.
  const std::string error = ErrorOf([&] { MessageCenter::RemoveListener(kSetting, firstAttributes); });
  EXPECT_TRUE(error.starts_with("尝试为事件OnSettingChange移除不同类型的委托，当前事件所对应的委托是")) << error;
  EXPECT_NE(error.find(",要添加的委托类型为"), std::string::npos) << error;
  MessageCenter::Broadcast(kSetting);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(MessageCenterTest, RemovingTheOnlyListenerDropsTheChannel) {
  MessageCenter::AddListener(kSetting, firstNothing);
  MessageCenter::RemoveListener(kSetting, firstNothing);
  MessageCenter::Broadcast(kSetting);
  EXPECT_TRUE(log.empty());
  // The first removal emptied the channel and dropped its entry, so repeating it reports a missing
  // channel rather than doing nothing.
  EXPECT_EQ(ErrorOf([&] { MessageCenter::RemoveListener(kSetting, firstNothing); }),
            "移除监听错误:不存在的事件OnSettingChange");
  // With the entry gone the channel takes a new signature.
  EXPECT_NO_THROW(MessageCenter::AddListener(kSetting, firstAttributes));
}

TEST_F(MessageCenterTest, RemovingFromAChannelNeverUsedFails) {
  EXPECT_EQ(ErrorOf([&] { MessageCenter::RemoveListener(MessageType::OnMEClean, firstNothing); }),
            "移除监听错误:不存在的事件OnMEClean");
}

TEST_F(MessageCenterTest, ListenerAddedTwiceIsCalledTwiceUntilRemovedOnce) {
  MessageCenter::AddListener(kSetting, firstNothing);
  MessageCenter::AddListener(kSetting, firstNothing);
  MessageCenter::Broadcast(kSetting);
  EXPECT_EQ(log.size(), 2u);
  // A newly built action equals the registered one because it has the same object and method.
  // Callers need not keep the original action to remove a listener.
  MessageCenter::RemoveListener(kSetting, Action<>(&first, &Listener::OnNothing));
  log.clear();
  MessageCenter::Broadcast(kSetting);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(MessageCenterTest, RemovalTakesTheLastOccurrence) {
  MessageCenter::AddListener(kSetting, firstNothing);
  MessageCenter::AddListener(kSetting, secondNothing);
  MessageCenter::AddListener(kSetting, firstNothing);
  // The chain is first, second, first. Taking the last match leaves first, second; taking the
  // earliest would leave second, first, which the check below would catch.
  MessageCenter::RemoveListener(kSetting, firstNothing);
  MessageCenter::Broadcast(kSetting);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(MessageCenterTest, RemovingAnAbsentListenerChangesNothing) {
  MessageCenter::AddListener(kSetting, firstNothing);
  MessageCenter::RemoveListener(kSetting, secondNothing);
  // This lambda has the channel's signature but equals no registered action, so the removal passes
  // the signature check and finds nothing to take out.
  MessageCenter::RemoveListener(kSetting, Action<>([] {}));
  MessageCenter::Broadcast(kSetting);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

// A broadcast walks the chain as it stood at the start. The adder puts in one listener and takes
// out another, yet the running broadcast still calls "second" and does not call "added".
TEST_F(MessageCenterTest, ChangesDuringABroadcastApplyToTheNextOne) {
  Action<> added([this] { log.push_back("added"); });
  Action<> adder([&] {
    log.push_back("adder");
    MessageCenter::AddListener(kSetting, added);
    MessageCenter::RemoveListener(kSetting, secondNothing);
  });
  MessageCenter::AddListener(kSetting, adder);
  MessageCenter::AddListener(kSetting, secondNothing);
  MessageCenter::Broadcast(kSetting);
  EXPECT_EQ(log, (std::vector<std::string>{"adder", "second"}));
  log.clear();
  // The adder has to go before the next broadcast, or it would run again and register "added" a
  // second time. What remains is the chain with "added" alone.
  MessageCenter::RemoveListener(kSetting, adder);
  MessageCenter::Broadcast(kSetting);
  EXPECT_EQ(log, (std::vector<std::string>{"added"}));
}

TEST_F(MessageCenterTest, ChannelEmptiedDuringABroadcastFinishesIt) {
  // The action is declared empty first so that the lambda can capture it by reference and remove
  // itself once it has been assigned.
  Action<> remover;
  remover = Action<>([&] {
    log.push_back("remover");
    MessageCenter::RemoveListener(kSetting, secondNothing);
    // The other listener is already gone, so this removal empties the channel while its broadcast
    // is still running. The broadcast must nevertheless go on to "second".
    MessageCenter::RemoveListener(kSetting, remover);
  });
  MessageCenter::AddListener(kSetting, remover);
  MessageCenter::AddListener(kSetting, secondNothing);
  MessageCenter::Broadcast(kSetting);
  EXPECT_EQ(log, (std::vector<std::string>{"remover", "second"}));
  // The error proves that the entry itself was dropped, not merely left with an empty chain.
  EXPECT_EQ(ErrorOf([&] { MessageCenter::RemoveListener(kSetting, remover); }),
            "移除监听错误:不存在的事件OnSettingChange");
}

TEST_F(MessageCenterTest, ThrowingListenerStopsTheBroadcast) {
  MessageCenter::AddListener(kSetting, firstNothing);
  // The exception passes through Broadcast to the caller. Listeners ahead of the throwing one have
  // already run, and those behind it are skipped.
  MessageCenter::AddListener(kSetting, Action<>([] { throw std::runtime_error("listener failed"); }));
  MessageCenter::AddListener(kSetting, secondNothing);
  EXPECT_THROW(MessageCenter::Broadcast(kSetting), std::runtime_error);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(MessageCenterTest, ChannelNamesInErrorsMatchTheirValues) {
  struct NameCase {
    MessageType type;
    const char* name;
  };
  const NameCase cases[] = {
      {MessageType::ChangeLanguage, "ChangeLanguage"},
      {MessageType::OnPhotoFnish, "OnPhotoFnish"},
      {MessageType::RefrashUIOnPhotoFinish, "RefrashUIOnPhotoFinish"},
      {MessageType::OnNetAError, "OnNetAError"},
      {MessageType::EnterRoamming, "EnterRoamming"},
      {MessageType::OnAnimFrameChange, "OnAnimFrameChange"},
      {MessageType::RefrashDanmage, "RefrashDanmage"},
      {MessageType::OnSettingChange, "OnSettingChange"},
  };
  // None of these channels has a listener, so each removal fails and the error text reveals the
  // name kept for that value. The odd spellings are part of the expected text.
  for (const NameCase& c : cases) {
    EXPECT_EQ(ErrorOf([&] { MessageCenter::RemoveListener(c.type, firstNothing); }),
              std::string("移除监听错误:不存在的事件") + c.name);
  }
  // These checks pin the numeric values: an enumerator inserted or removed ahead of them would
  // shift the numbers and fail here.
  EXPECT_EQ(static_cast<int>(MessageType::OnAnimFrameChange), 29);
  EXPECT_EQ(static_cast<int>(MessageType::OnPlayerAttributesChange), 32);
  EXPECT_EQ(static_cast<int>(MessageType::OnSettingChange), 33);
  // A value without a name is written as its number.
  EXPECT_EQ(MessageTypeName(static_cast<MessageType>(40)), "40");
}

}  // namespace
TEST_F(MessageCenterTest, AConnectionRemovesItsRegistrationAndTheEmptiedChannel) {
  std::vector<std::string> heard;
  Listener listener{&heard, "first"};
  {
    platform::Connection connection =
        MessageCenter::Connect(MessageType::OnSettingChange, Action<>(&listener, &Listener::OnNothing));
    // The same action is registered twice, once through the connection and once directly. The
    // broadcast in this scope logs two calls, and the one after it logs a third, because the
    // connection takes away just one registration.
    MessageCenter::AddListener(MessageType::OnSettingChange, Action<>(&listener, &Listener::OnNothing));
    MessageCenter::Broadcast(MessageType::OnSettingChange);
  }
  MessageCenter::Broadcast(MessageType::OnSettingChange);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "first", "first"}));
  // The direct registration has no connection to end it. It is removed by hand so that the channel
  // keeps no pointer to the local listener.
  MessageCenter::RemoveListener(MessageType::OnSettingChange, Action<>(&listener, &Listener::OnNothing));
  {
    platform::Connection connection =
        MessageCenter::Connect(MessageType::OnAnimFrameChange, Action<std::uint32_t>(&listener, &Listener::OnTick));
  }
  // The action has the channel's signature, so a mismatch cannot cause the error. It shows that
  // the ending connection dropped the emptied channel.
  EXPECT_NE(ErrorOf([] { MessageCenter::RemoveListener(MessageType::OnAnimFrameChange, Action<std::uint32_t>()); }),
            "");
}

TEST_F(MessageCenterTest, EachRuntimeHasItsOwnChannels) {
  std::vector<std::string> heard;
  Listener here{&heard, "here"};
  MessageCenter::AddListener(MessageType::OnSettingChange, Action<>(&here, &Listener::OnNothing));
  {
    // While it lives, this runtime is the current one and the static calls use its channels. Once
    // it is destroyed the earlier runtime is current again, so "here" is logged once, by the last
    // broadcast.
    platform::Runtime elsewhere;
    MessageCenter::Broadcast(MessageType::OnSettingChange);  // the newer runtime has no listener
  }
  MessageCenter::Broadcast(MessageType::OnSettingChange);
  EXPECT_EQ(heard, (std::vector<std::string>{"here"}));
}

}  // namespace QFrame
