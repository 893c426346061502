// Benchmarks of raising signals: an animation tick broadcast to every animator, and a watched value's change.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "framework/action.h"
#include "framework/message_center.h"
#include "framework/observable_value.h"
#include "platform/connection.h"
#include "platform/runtime.h"

namespace {

// Counts what it hears, as an element animator counts frames.
struct Listener {
  std::uint64_t heard = 0;
  void OnTick(std::uint32_t tick) { heard += tick; }
  void OnChanged(std::uint32_t, std::uint32_t newValue) { heard += newValue; }
};

// One fixed step's OnAnimFrameChange, heard by as many animators as a floor holds.
void BM_AnimationTickBroadcast(benchmark::State& state) {
  platform::Runtime runtime;
  std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
  std::vector<platform::Connection> connections;
  for (Listener& listener : listeners) {
    connections.push_back(QFrame::MessageCenter::ConnectIn(
        runtime, QFrame::MessageType::OnAnimFrameChange, QFrame::Action<std::uint32_t>(&listener, &Listener::OnTick)));
  }
  std::uint32_t tick = 0;
  for (auto _ : state) QFrame::MessageCenter::Broadcast<std::uint32_t>(QFrame::MessageType::OnAnimFrameChange, ++tick);
  benchmark::DoNotOptimize(listeners.front().heard);
}
BENCHMARK(BM_AnimationTickBroadcast)->Arg(1)->Arg(121);

// An animator's frame number changing, with its change listeners.
void BM_ObservableValueChange(benchmark::State& state) {
  QFrame::ObservableValue<std::uint32_t> process;
  std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
  for (Listener& listener : listeners) {
    process.AddOnValueChanged(QFrame::Action<std::uint32_t, std::uint32_t>(&listener, &Listener::OnChanged));
  }
  std::uint32_t value = 0;
  for (auto _ : state) process.SetValue(++value);
  benchmark::DoNotOptimize(listeners.front().heard);
}
BENCHMARK(BM_ObservableValueChange)->Arg(1)->Arg(8);

}  // namespace
