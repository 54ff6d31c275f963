/*
 * Drives RunInOrder through one helper whose producer delays every third item, so that products
 * can become ready out of order. The helper gathers what the consumer sees in a Record, and the
 * first two tests compare that with the expected order, window bound and error. The last test
 * calls RunInOrder directly to follow an exception across its threads.
 */
#include "vantrel/libvantrel/ordered.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <stdexcept>
#include <thread>

namespace vantrel::libvantrel {
namespace {

// Products carry their item number; consumes record the order they came in,
// and the products made and not yet consumed are counted.
struct Record {
  std::vector<size_t> consumed;
  std::atomic<int> in_flight{0};
  std::atomic<int> most_in_flight{0};
};

// With the default `fail_at` no item fails, as no k in these runs reaches SIZE_MAX.
base::Error Ordered(Record& run, unsigned workers, size_t count, size_t fail_at = SIZE_MAX) {
  return RunInOrder<size_t>(
      workers, count,
      [&](size_t k, unsigned worker) {
        EXPECT_LT(worker, std::max(1u, workers));
        const int now = ++run.in_flight;
        // A failed exchange reloads `seen`, so the loop ends once the stored maximum is at least
        // `now`.
        for (int seen = run.most_in_flight; now > seen && !run.most_in_flight.compare_exchange_weak(seen, now);) {
        }
        // Later items finish first now and then, so the order has to be made.
        if (k % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        return k;
      },
      [&](size_t k, size_t product) {
        EXPECT_EQ(product, k);
        run.consumed.push_back(k);
        // An item counts from the start of its produce until its consume, before `turn` moves on,
        // so the count cannot pass the window.
        --run.in_flight;
        return k == fail_at ? base::Error("item " + std::to_string(k)) : base::Error();
      });
}

TEST(ParallelRunInOrderTest, ConsumesEveryItemInOrderWithABoundedWindow) {
  for (unsigned workers : {1u, 2u, 8u, 40u}) {
    SCOPED_TRACE(workers);
    Record run;
    EXPECT_FALSE(Ordered(run, workers, 40));
    std::vector<size_t> all(40);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(run.consumed, all);
    EXPECT_LE(run.most_in_flight, 2 * int(workers));
  }
  Record none;
  EXPECT_FALSE(Ordered(none, 8, 0));
  EXPECT_TRUE(none.consumed.empty());
}

TEST(ParallelRunInOrderTest, TheFirstErrorInOrderStopsTheRun) {
  for (unsigned workers : {1u, 3u, 8u}) {
    SCOPED_TRACE(workers);
    Record run;
    EXPECT_EQ(Ordered(run, workers, 50, 17).Text(), "item 17");
    // Items 0 to 17 make 18: the failing item is recorded before its error is returned.
    ASSERT_EQ(run.consumed.size(), 18u) << "nothing after the failing item is consumed";
    EXPECT_EQ(run.consumed.back(), 17u);
  }
}

TEST(ParallelRunInOrderTest, AnExceptionIsRethrownAfterEveryThreadStopped) {
  std::atomic<int> running{0};
  auto run = [&] {
    base::IgnoreError(RunInOrder<int>(
        8, 100,
        [&](size_t k, unsigned) {
          ++running;
          if (k == 30) {
            --running;
            throw std::runtime_error("produce 30");
          }
          std::this_thread::sleep_for(std::chrono::microseconds(100));
          --running;
          return 0;
        },
        [](size_t, int) { return base::Error(); }));
  };
  EXPECT_THROW(run(), std::runtime_error);
  // Zero here shows that no produce was still sleeping when the exception came out.
  EXPECT_EQ(running, 0);
}

}  // namespace
}  // namespace vantrel::libvantrel
