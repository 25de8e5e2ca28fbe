#include "bench_kit.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "kit/install.h"

namespace {
bool installed = false;
}  // namespace

MAS::HeadlessDriver& Kit() {
  static MAS::HeadlessDriver* driver = [] {
    auto* d = new MAS::HeadlessDriver;
    std::string path = "/tmp/kit-bench.cfg";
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
  if (installed) MAS::ExitMASkinG();
  return 0;
}
