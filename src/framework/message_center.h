// MessageCenter: the message bus of the current runtime, from channels to chains of listeners.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/action.h"
#include "framework/message_type.h"

namespace QFrame {

// A wrong use of the message center: a listener or a broadcast whose signature differs from the
// channel's, or a removal from a channel without listeners.
class MessageCenterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Maps each MessageType to an ordered chain of listeners of one signature: no argument
// (`Action<>`), one (`Action<T>`) or two (`Action<T, W>`). The first listener added to a channel
// fixes its signature; adding, removing or broadcasting with another one throws
// MessageCenterError and changes nothing. A channel's entry exists only while it has listeners.
// The channels belong to the current runtime (platform::Runtime::Current()), so each game has its
// own. Main thread only.
class MessageCenter {
 public:
  // Appends `listener` to the channel's chain; the same listener may be added more than once.
  template <typename... Args>
  requires(sizeof...(Args) <= 2) static void AddListener(MessageType type, const Action<Args...>& listener) {
    Entry* entry = FindEntry(type);
    if (entry == nullptr) {
      auto chain = std::make_unique<Chain<Args...>>();
      chain->listeners.push_back(listener);
      InsertEntry(type, std::move(chain));
      return;
    }
    RequireSignature<Args...>(*entry, type, SignatureUse::Add);
    static_cast<Chain<Args...>&>(*entry).listeners.push_back(listener);
  }

  // Removes the last occurrence of `listener` (nothing when it is absent) and drops the channel's
  // entry once its chain is empty. Throws when the channel has no entry.
  template <typename... Args>
  requires(sizeof...(Args) <= 2) static void RemoveListener(MessageType type, const Action<Args...>& listener) {
    Entry* entry = FindEntry(type);
    if (entry == nullptr) ThrowNoChannel(type);
    if (entry->Empty()) ThrowEmptyChannel(type);
    RequireSignature<Args...>(*entry, type, SignatureUse::Remove);
    auto& listeners = static_cast<Chain<Args...>&>(*entry).listeners;
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
      if (*it == listener) {
        listeners.erase(std::next(it).base());
        break;
      }
    }
    if (listeners.empty()) EraseEntry(type);
  }

  // Calls every listener of the channel in the order added, with the same arguments. The chain is
  // copied first, so changes made by listeners apply from the next broadcast. A listener that
  // throws stops the broadcast and the error reaches the caller. The argument types must be
  // exactly the channel's (`Broadcast<std::uint32_t>(type, 5)` for a channel of uint32_t).
  template <typename... Args>
  requires(sizeof...(Args) <= 2) static void Broadcast(MessageType type, const Args&... args) {
    Entry* entry = FindEntry(type);
    if (entry == nullptr) return;
    if (entry->Signature() != typeid(Action<Args...>)) ThrowWrongArguments(type);
    const std::vector<Action<Args...>> listeners = static_cast<Chain<Args...>&>(*entry).listeners;
    for (const Action<Args...>& listener : listeners) listener(args...);
  }

 private:
  enum class SignatureUse { Add, Remove };

  struct Entry {
    virtual ~Entry() = default;
    virtual const std::type_info& Signature() const = 0;
    virtual std::string DescribeSignature() const = 0;
    virtual bool Empty() const = 0;
  };

  template <typename... Args>
  struct Chain final : Entry {
    std::vector<Action<Args...>> listeners;

    const std::type_info& Signature() const override { return typeid(Action<Args...>); }
    std::string DescribeSignature() const override { return Describe<Args...>(); }
    bool Empty() const override { return listeners.empty(); }
  };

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

  using Table = std::unordered_map<MessageType, std::unique_ptr<Entry>>;

  // The current runtime's channel table, created empty on first use.
  struct RuntimeChannels;
  static Table& Channels();
  static Entry* FindEntry(MessageType type);
  static void InsertEntry(MessageType type, std::unique_ptr<Entry> entry);
  static void EraseEntry(MessageType type);
  static std::string DescribeTypes(const std::type_info* const* types, std::size_t count);
  [[noreturn]] static void ThrowNoChannel(MessageType type);
  [[noreturn]] static void ThrowEmptyChannel(MessageType type);
  [[noreturn]] static void ThrowWrongSignature(MessageType type, SignatureUse use, const std::string& registered,
                                               const std::string& offered);
  [[noreturn]] static void ThrowWrongArguments(MessageType type);
};

}  // namespace QFrame
