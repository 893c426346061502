// MessageCenter: the message bus of the current runtime, from channels to chains of listeners.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "framework/action.h"
#include "framework/message_type.h"
#include "platform/connection.h"
#include "platform/runtime.h"
#include "platform/signal.h"

namespace QFrame {

// A wrong use of the message center: a listener or a broadcast whose signature differs from the
// channel's, or a removal from a channel without listeners.
class MessageCenterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Maps each MessageType to a chain of listeners of one signature, a signal that only the message
// center raises: no argument (`Action<>`), one (`Action<T>`) or two (`Action<T, W>`). The first
// listener added to a channel fixes its signature; adding, removing or broadcasting with another
// one throws MessageCenterError and changes nothing. A channel's entry exists only while it has
// listeners. The channels belong to the current runtime (platform::Runtime::Current()), so each
// game has its own. Main thread only.
class MessageCenter {
 public:
  // Appends `listener` to the channel's chain; the same listener may be added more than once.
  template <typename... Args>
  requires(sizeof...(Args) <= 2) static void AddListener(MessageType type, const Action<Args...>& listener) {
    Add(CurrentChannels(), type, listener);
  }

  // AddListener on the channels of `runtime`, for as long as the returned connection lives: its
  // destruction removes exactly this registration (and drops the channel's entry once empty).
  template <typename... Args>
  requires(sizeof...(Args) <= 2) static platform::Connection
      ConnectIn(platform::Runtime& runtime, MessageType type, const Action<Args...>& listener) {
    RuntimeChannels& channels = ChannelsOf(runtime);
    const platform::ListenerId id = Add(channels, type, listener);
    return platform::Connection(LifeOf(channels), [&channels, type, id] { RemoveById(channels, type, id); });
  }
  // ConnectIn on the current runtime.
  template <typename... Args>
  requires(sizeof...(Args) <= 2) static platform::Connection
      Connect(MessageType type, const Action<Args...>& listener) {
    return ConnectIn(platform::Runtime::Current(), type, listener);
  }

  // Removes the last occurrence of `listener` (nothing when it is absent) and drops the channel's
  // entry once its chain is empty. Throws when the channel has no entry.
  template <typename... Args>
  requires(sizeof...(Args) <= 2) static void RemoveListener(MessageType type, const Action<Args...>& listener) {
    RuntimeChannels& channels = CurrentChannels();
    Entry* entry = FindEntry(channels, type);
    if (entry == nullptr) ThrowNoChannel(type);
    if (entry->Empty()) ThrowEmptyChannel(type);
    RequireSignature<Args...>(*entry, type, SignatureUse::Remove);
    auto& chain = static_cast<Chain<Args...>&>(*entry);
    chain.listeners.RemoveLastListenerWhere([&listener](const typename Chain<Args...>::Listener& added) {
      const auto* action = added.template target<Action<Args...>>();
      return action != nullptr && *action == listener;
    });
    if (chain.Empty()) EraseEntry(channels, type);
  }

  // Calls every listener of the channel in the order added, with the same arguments. The chain is
  // taken as it is when the broadcast starts (Signal::RaiseToSnapshot), so changes made by
  // listeners apply from the next broadcast. A listener that throws stops the broadcast and the
  // error reaches the caller. The argument types must be exactly the channel's
  // (`Broadcast<std::uint32_t>(type, 5)` for a channel of uint32_t).
  template <typename... Args>
  requires(sizeof...(Args) <= 2) static void Broadcast(MessageType type, const Args&... args) {
    // Held for the broadcast: a listener may empty the channel, which drops its entry.
    const std::shared_ptr<Entry> entry = SharedEntry(CurrentChannels(), type);
    if (entry == nullptr) return;
    if (entry->Signature() != typeid(Action<Args...>)) ThrowWrongArguments(type);
    static_cast<Chain<Args...>&>(*entry).listeners.RaiseToSnapshot(args...);
  }

 private:
  enum class SignatureUse { Add, Remove };

  struct Entry {
    virtual ~Entry() = default;
    virtual const std::type_info& Signature() const = 0;
    virtual std::string DescribeSignature() const = 0;
    virtual bool Empty() const = 0;
    // Removes the registration made under `id`; false when there is none.
    virtual bool EraseId(platform::ListenerId id) = 0;
  };

  template <typename... Args>
  struct Chain final : Entry {
    using Listener = typename platform::Signal<MessageCenter, Args...>::Listener;

    const std::type_info& Signature() const override { return typeid(Action<Args...>); }
    std::string DescribeSignature() const override { return Describe<Args...>(); }
    bool Empty() const override { return listeners.Empty(); }
    bool EraseId(platform::ListenerId id) override { return listeners.RemoveListener(id); }

    platform::Signal<MessageCenter, Args...> listeners;
  };

  struct RuntimeChannels;

  // Adds to the chain (creating the channel's entry) and returns the registration's id.
  template <typename... Args>
  static platform::ListenerId Add(RuntimeChannels& channels, MessageType type, const Action<Args...>& listener) {
    Entry* entry = FindEntry(channels, type);
    if (entry == nullptr) {
      auto chain = std::make_shared<Chain<Args...>>();
      const platform::ListenerId id = chain->listeners.AddListener(listener);
      InsertEntry(channels, type, std::move(chain));
      return id;
    }
    RequireSignature<Args...>(*entry, type, SignatureUse::Add);
    return static_cast<Chain<Args...>&>(*entry).listeners.AddListener(listener);
  }

  template <typename... Args>
  static std::string Describe() {
    const std::type_info* types[] = {&typeid(Args)..., nullptr};
    return DescribeTypes(types, sizeof...(Args));
  }

  template <typename... Args>
  static void RequireSignature(const Entry& entry, MessageType type, SignatureUse use) {
    if (entry.Signature() == typeid(Action<Args...>)) return;
    ThrowWrongSignature(type, use, entry.DescribeSignature(), Describe<Args...>());
  }

  using Table = std::unordered_map<MessageType, std::shared_ptr<Entry>>;

  // A runtime's channel table, created empty on first use.
  static RuntimeChannels& ChannelsOf(platform::Runtime& runtime);
  static RuntimeChannels& CurrentChannels() { return ChannelsOf(platform::Runtime::Current()); }
  static const platform::LifeToken& LifeOf(const RuntimeChannels& channels);
  static Entry* FindEntry(RuntimeChannels& channels, MessageType type);
  static std::shared_ptr<Entry> SharedEntry(RuntimeChannels& channels, MessageType type);
  static void InsertEntry(RuntimeChannels& channels, MessageType type, std::shared_ptr<Entry> entry);
  static void EraseEntry(RuntimeChannels& channels, MessageType type);
  static void RemoveById(RuntimeChannels& channels, MessageType type, platform::ListenerId id);
  static std::string DescribeTypes(const std::type_info* const* types, std::size_t count);
  [[noreturn]] static void ThrowNoChannel(MessageType type);
  [[noreturn]] static void ThrowEmptyChannel(MessageType type);
  [[noreturn]] static void ThrowWrongSignature(MessageType type, SignatureUse use, const std::string& registered,
                                               const std::string& offered);
  [[noreturn]] static void ThrowWrongArguments(MessageType type);
};

}  // namespace QFrame
