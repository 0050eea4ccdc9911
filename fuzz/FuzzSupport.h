#pragma once
// Shared by the fuzz targets: a broken property stops the run the way a sanitizer does, so
// libFuzzer keeps the input that broke it as a crash file.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

[[noreturn]] inline void fail(const char *property, const std::string &detail = {})
{
    std::fprintf(stderr, "\n==== property broken: %s\n", property);
    if (!detail.empty())
        std::fprintf(stderr, "     %s\n", detail.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void require(bool holds, const char *property, const std::string &detail = {})
{
    if (!holds)
        fail(property, detail);
}

} // namespace fuzz
