#pragma once

// Pieces both formula searches share.

#include "Combinatorics.h"
#include "FormulaSource.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <vector>

namespace wheel::search {

// A small, fast generator (splitmix64): the searches draw millions of numbers, and the
// same seed must give the same search on every machine.
class Rng
{
public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(((next() >> 32) * n) >> 32); }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

private:
    std::uint64_t state_;
};

// Paces a search loop's looks at the clock and the cancel flag. One pass of a loop takes
// from well under a microsecond to many milliseconds, depending on 选/中/保 and on the
// kind of move, so neither "every pass" (reading the clock then costs more than a cheap
// move) nor a fixed "every n passes" (n slow passes can take seconds) suits every search.
// due() is true on the first pass; the interval then doubles, up to kMaxInterval passes,
// while the looks come less than half a millisecond apart, and drops back to every pass
// as soon as they come more than 5 ms apart. restart() goes back to every pass, for when
// the passes change kind (say, from cheap moves to costly ones).
class CheckPacer
{
public:
    static constexpr std::uint32_t kMaxInterval = 64;

    bool due()
    {
        if (++passes_ < interval_)
            return false;
        passes_ = 0;
        const auto now = std::chrono::steady_clock::now();
        const auto gap = now - last_;
        last_ = now;
        if (gap > std::chrono::milliseconds(5))
            interval_ = 1;
        else if (gap < std::chrono::microseconds(500) && interval_ < kMaxInterval)
            interval_ *= 2;
        return true;
    }

    void restart()
    {
        passes_ = 0;
        interval_ = 1;
    }

private:
    std::uint32_t passes_ = 0;
    std::uint32_t interval_ = 1;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// A formula from tickets given as bit masks of the numbers 0..v-1 (bit i: number i+1),
// rows sorted, titled in the usual style.
inline Design designFromTickets(const std::vector<std::uint64_t> &tickets, int v, int m, int t)
{
    Design d;
    d.xuan = v;
    d.zhong = m;
    d.bao = t;
    for (std::uint64_t b : tickets) {
        std::array<int, kTicketSize> row{};
        std::size_t n = 0;
        for (std::uint64_t x = b; x && n < row.size(); x &= x - 1)
            row[n++] = std::countr_zero(x) + 1;
        d.rows.push_back(row);
    }
    std::sort(d.rows.begin(), d.rows.end());
    d.title = formulaTitle(v, m, t, d.rows.size());
    return d;
}

} // namespace wheel::search
