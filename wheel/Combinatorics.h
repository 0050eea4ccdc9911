#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace wheel {

// Binomial coefficients C(n, k) for 0 <= n <= 64, 0 <= k <= 8 (zero when k > n).
class Binomials
{
public:
    constexpr Binomials()
    {
        for (int n = 0; n <= 64; ++n) {
            table_[n][0] = 1;
            for (int k = 1; k <= 8; ++k)
                table_[n][k] = n == 0 ? 0 : table_[n - 1][k - 1] + table_[n - 1][k];
        }
    }
    constexpr std::uint64_t operator()(int n, int k) const
    {
        if (n < 0 || k < 0 || k > 8 || n > 64)
            return 0;
        return table_[n][k];
    }
    // The same without the range checks, for the innermost loops: 0 <= n <= 64, 0 <= k <= 8.
    constexpr std::uint64_t inRange(int n, int k) const { return table_[n][k]; }

private:
    std::array<std::array<std::uint64_t, 9>, 65> table_ {};
};

inline constexpr Binomials binom {};

// Colex rank of a set of numbers 0..63 given as a bit mask: the sets of one size are
// numbered 0..C(n,k)-1 in colex order, so the rank only depends on the set, not on n.
inline std::uint32_t colexRank(std::uint64_t mask)
{
    std::uint64_t rank = 0;
    int i = 1;
    // a mask has at most 64 bits, but only sets of up to 8 numbers have ranks here
    while (mask && i <= 8) {
        rank += binom.inRange(std::countr_zero(mask), i++);
        mask &= mask - 1;
    }
    return static_cast<std::uint32_t>(rank);
}

// The set of colex rank `rank` among the k-sets, as a bit mask.
inline std::uint64_t colexUnrank(std::uint64_t rank, int k)
{
    std::uint64_t mask = 0;
    for (int i = k; i >= 1; --i) {
        int p = i - 1;
        while (binom(p + 1, i) <= rank)
            ++p;
        rank -= binom(p, i);
        mask |= std::uint64_t {1} << p;
    }
    return mask;
}

// The next larger set of as many numbers as set (set not 0), as bit masks in increasing
// order (Gosper's hack): walks every k-set of 0..n-1 from (1 << k) - 1 while below 1 << n.
inline std::uint64_t nextSameSize(std::uint64_t set)
{
    const std::uint64_t low = set & -set;
    const std::uint64_t ripple = set + low;
    return ripple | (((set ^ ripple) >> 2) / low);
}

} // namespace wheel
