// The main() of a benchmark that needs the wx base library and the image
// file handlers (PNG loading and saving).
#pragma once

#include <benchmark/benchmark.h>
#include <wx/image.h>
#include <wx/init.h>

inline int run_benchmarks_with_images(int argc, char** argv)
{
  wxInitializer init;
  wxInitAllImageHandlers();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
