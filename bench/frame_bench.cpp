// What the plug-in costs the game per frame, beside the least that reading its file can cost.
//
//   frames:  the plug-in's frame in the simulated host, with the host's trace and position model
//            switched off, so the figure is the plug-in's own work (plus the host's frame step)
//   flight floor: the same host frame with a stand-in script in the plug-in's place that makes a
//            flight frame's host calls (the key file's open, read and close, a clock read for each
//            key, the seven natives with the same arguments, the wait) and nothing else
//   flight frame over floor: the two in turns, bursts of a thousand frames each, for their ratio
//            (flight-frame/flight-floor, what our own work adds to the least a flight frame can
//            cost); taken in turns because this machine's system calls drift from second to second
//            by more than the difference measured
//   floor:   opening, reading and closing the same file with the system's calls, nothing else
//   loaders: our loader and the usual stream-based one on that file
// The file is the shipped key file, package/Airdrift_MK.ini, read as the player gets it: its note
// lines cost each loader as much as in the game. The run names it in its context and its summary.
//   large:   our loader on long files, for its growth with the file's size
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/flight_floor_script.h"
#include "flight/flight_controller.h"
#include "host/platform.h"
#include "host/script_host.h"
#include "input/key_bindings.h"
#include "sim/key_file_folder.h"
#include "sim/linux/linux_host.h"
#include "usual_loader.h"

using namespace airdrift::plugin;

namespace {

using namespace airdrift::sim;
using airdrift::bench::FlyingFrames;
using airdrift::bench::PlugInFlying;
using airdrift::bench::PlugInFlyingFrames;
using airdrift::bench::ShippedKeyFile;
using airdrift::bench::ShippedKeyFilePath;
using airdrift::bench::StandInFlying;
using airdrift::bench::WithStandIn;

// Frames run before any is measured.
constexpr std::uint64_t kWarmUp = 40;

// Frames of 100 ms: the switch comes within a few frames, and flying frames are measured once the
// warm-up is over and the message gone.
constexpr std::uint32_t kFlyingFrameMs = 100;
const std::uint64_t kFlyingFrom = std::max(kWarmUp, PlugInFlyingFrames(kFlyingFrameMs).messageGone);

// Runs frames until the benchmark has measured enough of them; the first `warmUp` frames set the
// scene (flight mode on) and are not measured. With an `end`, each run measures the frames before
// it only, and runs are repeated (untimed from `end` to the next run's warm-up) until enough are.
void RunFrames(benchmark::State& state, Scenario scenario, std::uint64_t warmUp = kWarmUp,
               std::uint64_t end = UINT64_MAX) {
  scenario.frames = end == UINT64_MAX ? end : end + 1;
  bool paused = false;
  bool done = false;
  SessionOptions options;  // no trace
  options.movePosition = false;
  options.atEachFrame = [&](std::uint64_t frame, const GameModel&) {
    if (frame < warmUp) return false;
    if (frame == end) {
      state.PauseTiming();
      paused = true;
      return true;
    }
    if (paused) {
      state.ResumeTiming();
      paused = false;
    }
    done = !state.KeepRunning();
    return done;
  };
  while (!done) RunScenario(scenario, options);
}

void FlightFloor(benchmark::State& state) {
  Scenario scenario = StandInFlying(kFlyingFrameMs);
  SessionOptions options;  // no trace
  options.movePosition = false;
  bool done = false;
  options.atEachFrame = WithStandIn([&](std::uint64_t frame, const GameModel&) {
    if (frame < kFlyingFrom) return false;
    done = !state.KeepRunning();
    return done;
  });
  scenario.frames = UINT64_MAX;
  while (!done) RunScenario(scenario, options);
}

// The mean time of `count` frames of the scenario after `warmUp` frames; of the stand-in's
// frames if `standIn`.
double NanosecondsPerFrame(Scenario scenario, std::uint64_t warmUp, std::uint64_t count,
                           bool standIn = false) {
  using Clock = std::chrono::steady_clock;
  scenario.frames = warmUp + count + 1;
  Clock::time_point start;
  Clock::time_point stop;
  SessionOptions options;  // no trace
  options.movePosition = false;
  options.atEachFrame = [&](std::uint64_t frame, const GameModel&) {
    if (frame == warmUp) start = Clock::now();
    if (frame < warmUp + count) return false;
    stop = Clock::now();
    return true;
  };
  if (standIn) options.atEachFrame = WithStandIn(std::move(options.atEachFrame));
  RunScenario(scenario, options);
  return std::chrono::duration<double, std::nano>(stop - start).count() /
         static_cast<double>(count);
}

// Each iteration times a burst of the plug-in's flight frames and one of the stand-in's, one after
// the other; the counter is the median of the bursts' ratios, so a drift in the cost of the system
// calls falls on both sides of each ratio alike.
void FlightFrameOverFloor(benchmark::State& state) {
  constexpr std::uint64_t kBurst = 1000;
  const Scenario standIn = StandInFlying(kFlyingFrameMs);
  const Scenario flying = PlugInFlying(kFlyingFrameMs);
  std::vector<double> ratios;
  for (auto _ : state) {
    const double plugIn = NanosecondsPerFrame(flying, kFlyingFrom, kBurst);
    ratios.push_back(plugIn / NanosecondsPerFrame(standIn, kFlyingFrom, kBurst, true));
  }
  std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2),
                   ratios.end());
  state.counters["ratio"] = ratios[ratios.size() / 2];
}

void IdleFrame(benchmark::State& state) {
  Scenario scenario;
  scenario.ini = ShippedKeyFile();
  RunFrames(state, scenario);
}

void FlightFrame(benchmark::State& state) {
  RunFrames(state, PlugInFlying(kFlyingFrameMs), kFlyingFrom);
}

// Frames of 1 ms, so that many are flown with "Airdrift_MK(Enable)" on screen: each run measures
// them from the warm-up into flight mode to the message's end.
void FlightFrameWithMessage(benchmark::State& state) {
  const FlyingFrames frames = PlugInFlyingFrames(1);
  RunFrames(state, PlugInFlying(1), frames.firstFlight + kWarmUp, frames.messageGone);
}

void NoFileFrame(benchmark::State& state) { RunFrames(state, Scenario{}); }

void Floor(benchmark::State& state) {
  KeyFileFolder folder;
  folder.Write(ShippedKeyFile());
  unsigned char buffer[kReadBufferSize];
  for (auto _ : state) {
    const int descriptor = ::open(kKeyBindingFileName, O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(::read(descriptor, buffer, sizeof buffer));
    ::close(descriptor);
    benchmark::ClobberMemory();
  }
}

// Loads the shipped key file with `load` in every iteration.
void LoadEachIteration(benchmark::State& state, void (*load)(KeyBindings&)) {
  KeyFileFolder folder;
  folder.Write(ShippedKeyFile());
  KeyBindings bindings;
  for (auto _ : state) {
    load(bindings);
    benchmark::DoNotOptimize(bindings);
  }
}

void Loader(benchmark::State& state) { LoadEachIteration(state, LoadKeyBindings); }

void UsualLoader(benchmark::State& state) { LoadEachIteration(state, UsualLoadKeyBindings); }

// The parsing part of our loader alone: the same bytes from memory.
void Parse(benchmark::State& state) {
  const std::string_view bytes(ShippedKeyFile());
  KeyBindings bindings;
  for (auto _ : state) {
    ParseKeyBindings(bytes, bindings);
    benchmark::DoNotOptimize(bindings);
  }
}

// Our loader on a long file, for its growth with the file's size (state.range(0) bytes or so).
void LoadLongFile(benchmark::State& state, const std::string& content) {
  KeyFileFolder folder;
  folder.Write(content);
  KeyBindings bindings;
  for (auto _ : state) LoadKeyBindings(bindings);
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(content.size()));
}

void LongLine(benchmark::State& state) {
  LoadLongFile(state, std::string(static_cast<std::size_t>(state.range(0)), 'x') + "bForward: 87");
}

void ShortLines(benchmark::State& state) {
  std::string content;
  while (content.size() < static_cast<std::size_t>(state.range(0))) content += "bForward: 87\r\n";
  LoadLongFile(state, content);
}

BENCHMARK(IdleFrame);
BENCHMARK(FlightFrame);
BENCHMARK(FlightFloor);
BENCHMARK(FlightFrameOverFloor);
BENCHMARK(FlightFrameWithMessage);
BENCHMARK(NoFileFrame);
BENCHMARK(Floor);
BENCHMARK(Loader);
BENCHMARK(Parse);
BENCHMARK(UsualLoader);
BENCHMARK(LongLine)->RangeMultiplier(4)->Range(1 << 16, 1 << 24)->Complexity(benchmark::oN);
BENCHMARK(ShortLines)->RangeMultiplier(4)->Range(1 << 16, 1 << 24)->Complexity(benchmark::oN);

// Keeps each benchmark's time per iteration for the summary line: the median when the runs are
// repeated (this machine's system calls vary from run to run), else the one run.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        Keep(name, run);
        medians_.insert(name);
      } else if (run.run_type == Run::RT_Iteration && medians_.count(name) == 0) {
        Keep(name, run);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double operator[](const std::string& name) const {
    const auto found = nanoseconds_.find(name);
    return found == nanoseconds_.end() ? 0.0 : found->second;
  }
  // A benchmark's "ratio" counter, 0 if it has none.
  double Ratio(const std::string& name) const {
    const auto found = ratios_.find(name);
    return found == ratios_.end() ? 0.0 : found->second;
  }

 private:
  void Keep(const std::string& name, const Run& run) {
    nanoseconds_[name] = run.GetAdjustedRealTime();
    const auto ratio = run.counters.find("ratio");
    if (ratio != run.counters.end()) ratios_[name] = ratio->second;
  }
  std::map<std::string, double> nanoseconds_;
  std::map<std::string, double> ratios_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string measured;
  try {
    const std::string& file = ShippedKeyFile();
    measured = ShippedKeyFilePath() + " (" + std::to_string(file.size()) + " bytes, " +
               std::to_string(std::count(file.begin(), file.end(), '\n')) + " lines)";
  } catch (const std::exception& error) {
    std::fprintf(stderr, "airdrift_bench: %s\n", error.what());
    return 2;
  }
  benchmark::AddCustomContext("key file", measured);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double floor = reporter["Floor"];
  if (floor > 0 && reporter["Loader"] > 0) {
    std::printf("key file: %s\n", measured.c_str());
    std::printf(
        "summary: flight-frame/flight-floor=%.2f flight-frame/floor=%.2f loader/floor=%.2f "
        "usual-loader/loader=%.2f\n",
        reporter.Ratio("FlightFrameOverFloor"), reporter["FlightFrame"] / floor,
        reporter["Loader"] / floor, reporter["UsualLoader"] / reporter["Loader"]);
  }
  benchmark::Shutdown();
  return 0;
}
