#pragma once

// Pieces both formula searches (AnnealingSearch.cpp, SymmetricSearch.cpp) share: random
// numbers, pacing their looks at the clock, reading the starting formula, and dealing
// with the caller while they run (budget, cancel, progress, the best formula).

#include "wheel/Combinatorics.h"
#include "wheel/FormulaSource.h"
#include "wheel/Game.h"
#include "wheel/Generator.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace wheel::search {

// A ticket or a draw as a bit mask of the numbers 0..选-1 (bit i: number i+1).
using Mask = std::uint64_t;
using Clock = std::chrono::steady_clock;

// A small, fast generator (splitmix64): the searches draw millions of numbers, and the
// same seed must give the same search on every machine.
class Rng
{
public:
    explicit Rng(std::uint64_t seed)
        : state_(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL)
    {
    }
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
// due() is true on the first pass; the interval then doubles, up to MaxInterval passes,
// while the looks come less than half a millisecond apart, and drops back to every pass
// as soon as they come more than 5 ms apart. restart() goes back to every pass, for when
// the passes change kind (say, from cheap moves to costly ones).
class CheckPacer
{
public:
    static constexpr std::uint32_t MaxInterval = 64;

    bool due()
    {
        if (++passes_ < interval_)
            return false;
        passes_ = 0;
        const auto now = Clock::now();
        const auto gap = now - last_;
        last_ = now;
        if (gap > std::chrono::milliseconds(5))
            interval_ = 1;
        else if (gap < std::chrono::microseconds(500) && interval_ < MaxInterval)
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
    Clock::time_point last_ = Clock::now();
};

// The smallest formula any of several searches side by side has found so far. Each search
// posts what it finds and, when another's is smaller than its own best, goes on from that
// one: a search stuck at one size then gets past it as soon as any of them does, so two
// searches take the steps down one after the other in about half the time, where two that
// never share each take every step alone.
class SharedBest
{
public:
    // Ticket count of the shared formula (0: none yet); cheap enough for every look at the clock.
    int size() const { return size_.load(std::memory_order_acquire); }

    // Keeps `tickets` when it is smaller than the shared formula (or there is none).
    void offer(const std::vector<Mask> &tickets);

    // Copies the shared formula into `out` when it has fewer than `than` tickets (any, for 0).
    bool takeIfSmaller(std::size_t than, std::vector<Mask> &out) const;

private:
    std::atomic<int> size_ {0};
    mutable std::mutex mutex_;
    std::vector<Mask> tickets_;
};

// The rows of a starting formula as tickets; false, with `error` saying why, when a row
// is not six different ordinals from 1..v.
bool startTickets(
    const std::vector<std::array<int, game::TicketSize>> &rows, int v, std::vector<Mask> &tickets, std::string &error);

// The request's starting tickets: its rows for six numbers a ticket, else its startBlocks;
// false, with `error` saying why, when one is not `block` different numbers from 1..选.
bool startTickets(const GenerateRequest &request, std::vector<Mask> &tickets, std::string &error);

// Whether tickets keep a conditional request's promise: each of six numbers and allowed,
// and every needed draw met in 保 numbers by one of them.
bool meetsConditions(const GenerateRequest &request, const std::vector<Mask> &tickets);

// A formula from tickets, rows sorted, titled in the usual style.
Design designFromTickets(const std::vector<Mask> &tickets, int v, int m, int t);

// Seconds between two progress reports while the best size stays put: often enough for
// a progress bar to move, seldom enough to cost the search nothing.
inline constexpr double ProgressInterval = 0.5;

// One search's dealings with its caller, from the request: the time budget (counted from
// construction), the cancel flag, progress reports, and the best formula, reported when
// found and handed out only once the checker passes it.
class SearchRun
{
public:
    explicit SearchRun(const GenerateRequest &request);

    double elapsed() const;
    bool cancelled() const;
    bool timeIsUp() const;
    bool shouldStop() const { return cancelled() || timeIsUp(); }

    // A look at the caller, when the pacer says one is due: true when the search must end,
    // cancelled (noted in `result`) or out of time; else progress goes out if it is time.
    bool mustEnd(GenerateResult &result, const GenerateProgress &state);

    // Progress to the caller: at once when forced, else only ProgressInterval after the
    // last report. `state` needs no elapsed time; it is filled in here.
    void report(GenerateProgress state, bool force);

    // A new smallest formula: the time it took goes into `result`, progress goes out at
    // once, and the request's onImproved gets the formula. `tickets()` gives its tickets;
    // it is only called when someone wants them.
    template <typename Tickets> void improved(GenerateResult &result, const GenerateProgress &state, Tickets &&tickets)
    {
        result.secondsToBest = elapsed();
        report(state, true);
        if (request_.block != game::TicketSize) {
            if (request_.onImprovedBlocks)
                request_.onImprovedBlocks(tickets());
        } else if (request_.onImproved) {
            request_.onImproved(designFromTickets(tickets(), request_.xuan, request_.zhong, request_.bao));
        }
    }

    // The end of the search: the time used, and the best formula (none when `best` is
    // empty) once the checker passes it; for another ticket size than six the tickets go
    // into result.blocks, sorted, instead of result.design.
    void finish(GenerateResult &result, const std::vector<Mask> &best) const;

private:
    const GenerateRequest &request_;
    Clock::time_point begin_;
    Clock::time_point deadline_;
    double lastReport_ = -1;
};

} // namespace wheel::search
