// Costs of the foundation's hot paths: notifier delivery by id and by topic, and settings
// look-ups in a store of realistic size.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <sstream>
#include <string>

#include "notifier/notifier.h"
#include "qvcore/foundation/config.h"

namespace {

// Each id has one subscriber, and the ids are notified in turn: with 64 they run from 0 to 63 and
// start again, with 1 the id stays 0. The larger argument thus shows what more subscribed ids add
// to a single delivery.
void NotifyKeyedId(benchmark::State& state) {
  qv::Notifier notifier;
  const int subscribedIds = static_cast<int>(state.range(0));
  std::int64_t calls = 0;
  for (int id = 0; id < subscribedIds; ++id) notifier.Subscribe(id, [&calls] { ++calls; });
  int id = 0;
  for (auto _ : state) {
    notifier.Notify(id);
    id = (id + 1) % subscribedIds;
  }
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(NotifyKeyedId)->Arg(1)->Arg(64);

void NotifyPoint(benchmark::State& state) {
  qv::Notifier notifier;
  int sum = 0;
  notifier.Subscribe(3, [&sum](const geom::Point<int>& p) { sum += p.x; });
  for (auto _ : state) notifier.Notify(3, geom::Point<int>{1, 2});
  // Each delivery adds the point's x, 1, so the sum counts deliveries; using it here keeps the
  // work from being optimised away.
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(NotifyPoint);

// Every topic notification compiles one pattern per subscribed key.
void NotifyTopic(benchmark::State& state) {
  qv::Notifier notifier;
  std::size_t received = 0;
  for (int key = 0; key < state.range(0); ++key) {
    notifier.Subscribe(fmt::format("Topic.Key{}", key), false,
                       [&received](std::string value) { received += value.size(); });
  }
  // Only the first key is notified, whatever the number subscribed, so the growth from 1 to 40 is
  // the cost of the other keys.
  for (auto _ : state) notifier.Notify("Topic.Key0", "960");
  benchmark::DoNotOptimize(received);
}
BENCHMARK(NotifyTopic)->Arg(1)->Arg(10)->Arg(40);

// About the size of a real settings file: 20 sections of 30 keys.
std::string SettingsText() {
  std::string text;
  for (int section = 0; section < 20; ++section) {
    text += fmt::format("[Section{}]\n", section);
    for (int key = 0; key < 30; ++key) text += fmt::format("Key{} = {}\n", key, key);
  }
  return text;
}

void ConfigGetInt32(benchmark::State& state) {
  qv::Config config(nullptr);
  std::istringstream in(SettingsText());
  config.Load(in);
  // Sections and keys count from 0, so this one exists and holds 23. The string is built before
  // the loop to keep it out of the timing.
  const std::string key = "Section17.Key23";
  for (auto _ : state) benchmark::DoNotOptimize(config.GetInt32(key, 0));
}
BENCHMARK(ConfigGetInt32);

void ConfigGetMissing(benchmark::State& state) {
  qv::Config config(nullptr);
  std::istringstream in(SettingsText());
  config.Load(in);
  // The section exists but the key does not, so this times a look-up that ends in the default.
  const std::string key = "Section17.Missing";
  for (auto _ : state) benchmark::DoNotOptimize(config.GetBool(key, true));
}
BENCHMARK(ConfigGetMissing);

void ConfigGetRect(benchmark::State& state) {
  qv::Config config(nullptr);
  // The store holds just this one rectangle, not the 600 keys of SettingsText, so the time is not
  // comparable by store size with the look-ups above.
  config.SetRect("Layout.Main", {1, 2, 3, 4});
  for (auto _ : state) benchmark::DoNotOptimize(config.GetRect("Layout.Main", {}));
}
BENCHMARK(ConfigGetRect);

}  // namespace

BENCHMARK_MAIN();
