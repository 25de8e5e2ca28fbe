/*
 * Installs the kit on one shared headless driver at the first call of Kit(), and main shuts it
 * down after the benchmarks. While pacing is on, NextTick adds each tick's length to the clock
 * that Milliseconds reads.
 */
#include "bench_kit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "kit/install.h"

namespace {

bool installed = false;
constexpr double kTick = 0.020;  // seconds, at the kit's 50 ticks a second

double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

void PacedDriver::Pace(bool on) {
  paced_ = on;
  clock_ = 0;
  // Starting from now keeps earlier work out of the first paced tick.
  workedat_ = ThreadSeconds();
}

MAS::Input PacedDriver::NextTick(const char* waiting_dialog) {
  if (paced_) {
    const double now = ThreadSeconds();
    // 35 ms of work adds 0.035, 5 ms adds 0.020.
    clock_ += std::max(kTick, now - workedat_);
    workedat_ = now;
  }
  return MAS::HeadlessDriver::NextTick(waiting_dialog);
}

long long PacedDriver::Milliseconds() const {
  return paced_ ? static_cast<long long>(clock_ * 1000) : MAS::HeadlessDriver::Milliseconds();
}

PacedDriver& Kit() {
  static PacedDriver* driver = [] {
    auto* d = new PacedDriver;
    std::string path = "/tmp/kit-bench.cfg";
    // The temporary stream closes when this statement ends, so the file is complete before the
    // install reads it.
    std::ofstream(path) << "[kit]\nscreen_width = 640\nscreen_height = 480\ncolor_depth = 32\nskin = " CUTOUT_SOURCE_DIR
                           "/skins/default\n";
    MAS::UseDriver(d);
    if (MAS::Error e = MAS::InstallMASkinG(path.c_str())) std::fprintf(stderr, "%s", e.GetDescription());
    installed = true;
    return d;
  }();
  return *driver;
}

// The kit's bitmaps (the skin's among them) must go before Allegro does.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Stays false when no benchmark that ran called Kit().
  if (installed) MAS::ExitMASkinG();
  return 0;
}
