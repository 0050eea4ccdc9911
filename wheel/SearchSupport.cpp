/*
 * Turns starting formulas into bit masks, shares the smallest formula between threads, and handles
 * a search's budget, progress and final result. A search reads its start once, then asks the run
 * object at intervals whether to go on, and at the end hands over its best tickets. Those become a
 * found result only after passing a check against the request. The shared formula sits behind a
 * mutex, with its size mirrored in an atomic.
 */
#include "wheel/SearchSupport.h"

#include "wheel/Checker.h"
#include "wheel/Game.h"

#include <algorithm>
#include <bit>

namespace wheel::search {

bool startTickets(
    const std::vector<std::array<int, game::TicketSize>> &rows, int v, std::vector<Mask> &tickets, std::string &error)
{
    // On failure `tickets` still holds the rows before the bad one, so callers must go by the
    // return value.
    tickets.clear();
    for (const auto &row : rows) {
        Mask b = 0;
        for (int n : row)
            if (n >= 1 && n <= v)
                b |= Mask {1} << (n - 1);
        // an ordinal outside 1..v or a repeated one leaves fewer than six numbers
        if (std::popcount(b) != game::TicketSize) {
            error = "the starting formula has a row that is not six different ordinals from 1.." + std::to_string(v);
            return false;
        }
        tickets.push_back(b);
    }
    return true;
}

bool startTickets(const GenerateRequest &request, std::vector<Mask> &tickets, std::string &error)
{
    if (request.block == game::TicketSize)
        return startTickets(request.start, request.xuan, tickets, error);
    tickets.clear();
    const Mask all = (Mask {1} << request.xuan) - 1;
    for (const Mask b : request.startBlocks) {
        // With 选 10, `all` is 0x3FF, so a block holding number 11 (bit 10) fails the first test.
        if ((b & ~all) != 0 || std::popcount(b) != request.block) {
            error = "the starting cover has a block that is not " + std::to_string(request.block)
                + " different numbers from 1.." + std::to_string(request.xuan);
            return false;
        }
        tickets.push_back(b);
    }
    return true;
}

void SharedBest::offer(const std::vector<Mask> &tickets)
{
    if (tickets.empty())
        return;
    const std::lock_guard lock(mutex_);
    // A formula of equal size is turned away, so the first one found at a size stays.
    if (!tickets_.empty() && tickets.size() >= tickets_.size())
        return;
    tickets_ = tickets;
    size_.store(static_cast<int>(tickets_.size()), std::memory_order_release);
}

bool SharedBest::takeIfSmaller(std::size_t than, std::vector<Mask> &out) const
{
    // This look takes no lock, so a search with nothing to gain returns without waiting for the
    // others.
    const int shared = size();
    if (shared == 0 || (than > 0 && static_cast<std::size_t>(shared) >= than))
        return false;
    const std::lock_guard lock(mutex_);
    // Another thread may have replaced the formula since the look above, so the size is tested
    // again under the lock that guards the copy.
    if (tickets_.empty() || (than > 0 && tickets_.size() >= than))
        return false;
    out = tickets_;
    return true;
}

bool meetsConditions(const GenerateRequest &request, const std::vector<Mask> &tickets)
{
    const auto &allowed = request.ticketAllowed;
    if (!std::all_of(tickets.begin(), tickets.end(),
            [&](Mask b) { return std::popcount(b) == game::TicketSize && (!allowed || allowed(b)); }))
        return false;
    const int v = request.xuan, m = request.zhong, t = request.bao;
    // Beyond 63 the shift that makes `end` would no longer fit a 64-bit mask.
    if (v < m || m < 1 || v > 63)
        return false;
    const Mask end = Mask {1} << v;
    for (Mask d = (Mask {1} << m) - 1; d < end; d = nextSameSize(d)) {
        if (request.drawNeeded && !request.drawNeeded(d))
            continue;
        // With no tickets, the first needed draw already fails here.
        if (std::none_of(tickets.begin(), tickets.end(), [&](Mask b) { return std::popcount(b & d) >= t; }))
            return false;
    }
    return true;
}

Design designFromTickets(const std::vector<Mask> &tickets, int v, int m, int t)
{
    Design d;
    d.xuan = v;
    d.zhong = m;
    d.bao = t;
    for (Mask b : tickets) {
        std::array<int, game::TicketSize> row {};
        std::size_t n = 0;
        // Clearing the lowest set bit each time gives the numbers in ascending order: bits 0, 3
        // and 5 become 1, 4 and 6.
        for (Mask x = b; x && n < row.size(); x &= x - 1)
            row[n++] = std::countr_zero(x) + 1;
        d.rows.push_back(row);
    }
    std::sort(d.rows.begin(), d.rows.end());
    d.title = formulaTitle(v, m, t, d.rows.size());
    return d;
}

SearchRun::SearchRun(const GenerateRequest &request)
    : request_(request)
    , begin_(Clock::now())
{
    // A negative budget counts as zero, which puts the deadline at the start itself.
    const std::chrono::duration<double> budget(std::max(0.0, request.seconds));
    deadline_ = begin_ + std::chrono::duration_cast<Clock::duration>(budget);
}

double SearchRun::elapsed() const
{
    return std::chrono::duration<double>(Clock::now() - begin_).count();
}

bool SearchRun::cancelled() const
{
    // Without a flag the run is never cancelled.
    return request_.cancel && request_.cancel->load(std::memory_order_relaxed);
}

bool SearchRun::timeIsUp() const
{
    return Clock::now() >= deadline_;
}

bool SearchRun::mustEnd(GenerateResult &result, const GenerateProgress &state)
{
    // Cancel is tested before time, so a run that meets both is marked cancelled.
    if (cancelled()) {
        result.cancelled = true;
        return true;
    }
    if (timeIsUp())
        return true;
    report(state, false);
    return false;
}

void SearchRun::report(GenerateProgress state, bool force)
{
    const double now = elapsed();
    // lastReport_ starts at -1, so the first report passes even at 0 seconds; a forced one also
    // restarts the interval.
    if (!request_.onProgress || (!force && now - lastReport_ < ProgressInterval))
        return;
    lastReport_ = now;
    state.elapsedSeconds = now;
    request_.onProgress(state);
}

void SearchRun::finish(GenerateResult &result, const std::vector<Mask> &best) const
{
    result.seconds = elapsed();
    if (best.empty())
        return;
    if (request_.block != game::TicketSize) {
        std::vector<Mask> blocks = best;
        std::sort(blocks.begin(), blocks.end());
        if (checkBlocks(request_.xuan, request_.block, request_.zhong, request_.bao, blocks).ok()) {
            result.found = true;
            result.blocks = std::move(blocks);
        }
        return;
    }
    Design d = designFromTickets(best, request_.xuan, request_.zhong, request_.bao);
    // Conditional requests are judged by their own allowed tickets and needed draws, the others by
    // the general checker; a failure leaves `result` without a design.
    if (request_.conditional() ? meetsConditions(request_, best) : check(d).ok()) {
        result.found = true;
        result.design = std::move(d);
    }
}

} // namespace wheel::search
