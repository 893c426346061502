// MessageCenter: the channel table and the fixed error texts.
#include "framework/message_center.h"

#include <vector>

#include "platform/runtime.h"
#include "platform/type_name.h"

namespace QFrame {
namespace {

// Replaces "{0}", "{1}", "{2}" in `pattern` by the given texts.
std::string FormatMessage(std::string pattern, const std::vector<std::string>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::string placeholder = std::to_string(i);
    placeholder.insert(placeholder.begin(), '{');
    placeholder.push_back('}');
    // Each search resumes just past the text put in, so a value that itself contains its own
    // placeholder, such as "{0}" for values[0], is not expanded again and cannot loop forever.
    for (std::size_t at = pattern.find(placeholder); at != std::string::npos;
         at = pattern.find(placeholder, at + values[i].size())) {
      pattern.replace(at, placeholder.size(), values[i]);
    }
  }
  return pattern;
}

}  // namespace

// Each runtime has its own channels: two games never hear each other.
struct MessageCenter::RuntimeChannels {
  Table table;
  // Each Connection made by ConnectIn is given this token, because its removal callback keeps a
  // reference to this struct. Members are destroyed in reverse order, so the token goes before the
  // table.
  platform::LifeToken life;
};

MessageCenter::RuntimeChannels& MessageCenter::ChannelsOf(platform::Runtime& runtime) {
  return runtime.Extension<RuntimeChannels>();
}

const platform::LifeToken& MessageCenter::LifeOf(const RuntimeChannels& channels) { return channels.life; }

// The pointer does not own the entry: it dangles once EraseEntry drops the table's share, unless a
// broadcast still holds one.
MessageCenter::Entry* MessageCenter::FindEntry(RuntimeChannels& channels, MessageType type) {
  auto found = channels.table.find(type);
  return found == channels.table.end() ? nullptr : found->second.get();
}

std::shared_ptr<MessageCenter::Entry> MessageCenter::SharedEntry(RuntimeChannels& channels, MessageType type) {
  auto found = channels.table.find(type);
  return found == channels.table.end() ? nullptr : found->second;
}

// emplace leaves an existing entry as it is, so Add calls this only after FindEntry has returned
// null.
void MessageCenter::InsertEntry(RuntimeChannels& channels, MessageType type, std::shared_ptr<Entry> entry) {
  channels.table.emplace(type, std::move(entry));
}

void MessageCenter::EraseEntry(RuntimeChannels& channels, MessageType type) { channels.table.erase(type); }

void MessageCenter::RemoveById(RuntimeChannels& channels, MessageType type, platform::ListenerId id) {
  Entry* entry = FindEntry(channels, type);
  // A connection may outlast its registration, since RemoveListener can take it out first; a
  // missing entry or id is then ignored rather than thrown. EraseId is virtual, so the listener's
  // signature is not needed here.
  if (entry != nullptr && entry->EraseId(id) && entry->Empty()) EraseEntry(channels, type);
}

// `count` leaves out the null that Describe appends to keep the array non-empty for a signature
// without arguments; a count of 0 gives "Action<>".
std::string MessageCenter::DescribeTypes(const std::type_info* const* types, std::size_t count) {
  std::string text = "Action<";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += ", ";
    text += platform::ReadableTypeName(*types[i]);
  }
  return text + ">";
}

void MessageCenter::ThrowNoChannel(MessageType type) {
  throw MessageCenterError(FormatMessage("移除监听错误:不存在的事件{0}", {MessageTypeName(type)}));
}

void MessageCenter::ThrowEmptyChannel(MessageType type) {
  throw MessageCenterError(FormatMessage("移除监听错误:事件{0}没有对应的委托", {MessageTypeName(type)}));
}

void MessageCenter::ThrowWrongSignature(MessageType type, SignatureUse use, const std::string& registered,
                                        const std::string& offered) {
  const char* pattern = use == SignatureUse::Add
                            ? "尝试为事件{0}添加不同类型的委托，当前事件所对应的委托是{1},要添加的委托类型为{2}"
                            : "尝试为事件{0}移除不同类型的委托，当前事件所对应的委托是{1},要添加的委托类型为{2}";
  throw MessageCenterError(FormatMessage(pattern, {MessageTypeName(type), registered, offered}));
}

// Broadcast compares exact types, so a plain int sent to a std::uint32_t channel ends here instead
// of being converted.
void MessageCenter::ThrowWrongArguments(MessageType type) {
  throw MessageCenterError(FormatMessage("{0}回调时，未传入正确的参数", {MessageTypeName(type)}));
}

}  // namespace QFrame
