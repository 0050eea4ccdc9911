#pragma once

// The one main of every benchmark program (BenchMain.cpp, lottery_bench_main): Qt's
// offscreen platform unless the caller names another, the program's application object,
// every dialog answered at once so that nothing waits for a person, then the benchmarks the
// command line chooses (Google Benchmark's options; an unknown option ends with status 1).

// A benchmark program that starts itself again as a helper process registers, from its own
// file, the argument that selects the helper. Run with that argument first, the main runs
// the helper instead of the benchmarks, before any application object exists, and returns
// its status.
class BenchHelperProcess
{
public:
    using Run = int (*)(int argc, char **argv);
    BenchHelperProcess(const char *argument, Run run);
};
