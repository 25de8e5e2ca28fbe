// The kit on the headless driver at 640x480, 32 bits, installed once for
// the whole benchmark run and shut down when it ends (the benchmarks' main
// is here).
#pragma once

#include "kit/headless.h"

MAS::HeadlessDriver& Kit();
