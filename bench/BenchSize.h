#pragma once
// The size a benchmark runs at. With "--smoke" among the arguments (as the test run starts
// every benchmark) it runs at a small size, only to show that it still runs and that its own
// result checks hold; its times then mean nothing. The flag is taken out of the arguments.
#include <cstdlib>
#include <cstring>

namespace bench {

inline bool takeSmoke(int &argc, char **argv)
{
    bool smoke = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0)
            smoke = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return smoke;
}

// `full` normally, `small` under --smoke.
inline int sized(bool smoke, int full, int small)
{
    return smoke ? small : full;
}

// How many timed runs: `runs`, or BENCH_RUNS when set (a profiler wants many more).
inline int runs(int runs)
{
    const char *set = std::getenv("BENCH_RUNS");
    return set && std::atoi(set) > 0 ? std::atoi(set) : runs;
}

} // namespace bench
