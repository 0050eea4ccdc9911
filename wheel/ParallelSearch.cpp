#include "wheel/ParallelSearch.h"

#include "wheel/SearchSupport.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace wheel {

namespace {

using Clock = std::chrono::steady_clock;

// Seeds of neighbouring searches lie this far apart (a prime far from the rounds' own
// stride), so that no two searches make the same random choices.
constexpr std::uint64_t SearchSeedStride = 1000003;

// How often the calling thread looks at the caller's cancel flag while it waits for news.
constexpr auto CancelPoll = std::chrono::milliseconds(20);

// Progress goes to the caller when the best size changes and this often otherwise.
constexpr double ProgressEvery = 0.5;

// What the searches tell the calling thread, under one lock.
struct Shared
{
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<GenerateProgress> progress; // the last report of each search
    std::optional<Design> improved; // the smallest formula not yet passed on
    int bestSize = 0; // smallest size of all searches so far
    int running = 0;
    std::vector<GenerateResult> results;
    std::exception_ptr failure;
};

} // namespace

GenerateResult generateInParallel(const GenerateRequest &request, const SearchTuning &tuning)
{
    const int count = searchThreads(request.threads);
    const auto begin = Clock::now();
    const int leastPossible = searchFloor(request);
    // a generation cancelled before it starts makes no move, as a single search does
    std::atomic<bool> stop {request.cancel && request.cancel->load(std::memory_order_relaxed)};
    Shared shared;
    shared.progress.resize(static_cast<std::size_t>(count));
    shared.results.resize(static_cast<std::size_t>(count));
    shared.running = count;
    search::SharedBest sharedBest;

    auto search = [&](int index) {
        GenerateRequest own = request;
        own.threads = 1;
        own.seed = request.seed + static_cast<std::uint64_t>(index) * SearchSeedStride;
        own.firstRound = request.firstRound + index;
        own.cancel = &stop;
        own.shared = &sharedBest;
        own.searchIndex = index;
        own.searchCount = count;
        own.onProgress = [&, index](const GenerateProgress &p) {
            const std::lock_guard lock(shared.mutex);
            shared.progress[static_cast<std::size_t>(index)] = p;
            shared.changed.notify_one();
        };
        own.onImproved = [&](const Design &d) {
            const int size = static_cast<int>(d.rows.size());
            std::vector<search::Mask> tickets;
            std::string unused;
            if (search::startTickets(d.rows, request.xuan, tickets, unused))
                sharedBest.offer(tickets);
            const std::lock_guard lock(shared.mutex);
            if (shared.bestSize == 0 || size < shared.bestSize) {
                shared.bestSize = size;
                shared.improved = d;
                shared.changed.notify_one();
            }
        };
        GenerateResult result;
        std::exception_ptr failure;
        try {
            result = generate(own, tuning);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(shared.mutex);
        shared.results[static_cast<std::size_t>(index)] = std::move(result);
        if (failure && !shared.failure)
            shared.failure = failure;
        const GenerateResult &r = shared.results[static_cast<std::size_t>(index)];
        const int size = r.found ? static_cast<int>(r.design.rows.size()) : 0;
        // one search at the goal ends the others, as does any failure
        if (failure || (r.found && (size <= leastPossible || (request.targetSize > 0 && size <= request.targetSize))))
            stop = true;
        --shared.running;
        shared.changed.notify_one();
    };

    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(count));
    try {
        for (int i = 0; i < count; ++i)
            threads.emplace_back(search, i);
    } catch (...) {
        // too few threads to be had: end the ones started, then report
        stop = true;
        for (std::thread &t : threads)
            t.join();
        throw;
    }

    bool callerCancelled = stop;
    int reportedBest = 0;
    double lastReport = -ProgressEvery;
    std::unique_lock lock(shared.mutex);
    // one pass more after the last search has ended passes on its last news
    for (bool last = false; !last;) {
        if (shared.running > 0)
            shared.changed.wait_for(lock, CancelPoll);
        last = shared.running == 0;
        if (request.cancel && request.cancel->load(std::memory_order_relaxed)) {
            callerCancelled = true;
            stop = true;
        }
        std::optional<Design> improved = std::exchange(shared.improved, std::nullopt);
        // the search nearest to a smaller formula speaks for all of them
        GenerateProgress progress;
        for (const GenerateProgress &p : shared.progress) {
            if (p.workingSize > 0 && (progress.workingSize == 0 || p.workingSize < progress.workingSize)) {
                progress.workingSize = p.workingSize;
                progress.uncovered = p.uncovered;
            }
        }
        progress.bestSize = shared.bestSize;
        progress.elapsedSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
        const bool due = progress.bestSize != reportedBest || progress.elapsedSeconds - lastReport >= ProgressEvery;
        // the caller's callbacks run without the lock, so the searches never wait on them
        lock.unlock();
        if (improved && request.onImproved)
            request.onImproved(*improved);
        if (due && request.onProgress) {
            request.onProgress(progress);
            reportedBest = progress.bestSize;
            lastReport = progress.elapsedSeconds;
        }
        lock.lock();
    }
    lock.unlock();
    for (std::thread &t : threads)
        t.join();
    if (shared.failure)
        std::rethrow_exception(shared.failure);

    GenerateResult best;
    for (GenerateResult &r : shared.results) {
        if (!r.error.empty())
            return r;
        best.moves += r.moves;
        const bool smaller = r.found
            && (!best.found || r.design.rows.size() < best.design.rows.size()
                || (r.design.rows.size() == best.design.rows.size() && r.secondsToBest < best.secondsToBest));
        if (smaller) {
            best.found = true;
            best.design = std::move(r.design);
            best.secondsToBest = r.secondsToBest;
        }
    }
    best.cancelled = callerCancelled;
    best.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    return best;
}

} // namespace wheel
