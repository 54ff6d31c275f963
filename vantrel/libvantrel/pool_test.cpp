#include "vantrel/libvantrel/pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vantrel::libvantrel {
namespace {

TEST(ParallelWorkPoolTest, RunsEveryPieceWithABoundOnTheOpenOnes) {
  for (unsigned workers : {1u, 2u, 8u}) {
    SCOPED_TRACE(workers);
    std::atomic<int> open{0}, most_open{0}, done{0};
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> on_caller{false};
    {
      WorkPool pool(workers);
      for (int i = 0; i < 60; ++i) {
        ++open;  // counted from the hand-over, as the bound is
        for (int seen = most_open; open > seen && !most_open.compare_exchange_weak(seen, open);) {
        }
        pool.Run([&] {
          if (std::this_thread::get_id() == caller) on_caller = true;
          std::this_thread::sleep_for(std::chrono::microseconds(100));
          --open;
          ++done;
        });
      }
      pool.Wait();
      EXPECT_EQ(done, 60);
    }
    // One more than the bound can be counted: the piece handed over while the
    // last open one ends.
    EXPECT_LE(most_open, int(workers) + 1);
    EXPECT_EQ(on_caller, workers == 1) << "with one worker the caller does the work, else never";
  }
}

TEST(ParallelWorkPoolTest, RunFirstOvertakesTheWaitingPiecesWithoutWaitingForRoom) {
  // Two workers: one thread. The first piece holds it until released; one
  // more piece waits; the pool is full, yet RunFirst hands its piece over at
  // once, and it runs before the waiting one.
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<bool> release{false};
  WorkPool pool(2);
  pool.Run([&] {
    while (!release) std::this_thread::yield();
  });
  pool.Run([&] {
    std::lock_guard<std::mutex> lock(mutex);
    order.push_back(2);
  });
  pool.RunFirst([&] {
    std::lock_guard<std::mutex> lock(mutex);
    order.push_back(1);
  });
  release = true;
  pool.Wait();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(ParallelWorkPoolTest, WaitRethrowsAndTheOtherPiecesStillRun) {
  std::atomic<int> done{0};
  WorkPool pool(4);
  for (int i = 0; i < 20; ++i) {
    pool.Run([&, i] {
      if (i == 5) throw std::runtime_error("piece 5");
      ++done;
    });
  }
  EXPECT_THROW(pool.Wait(), std::runtime_error);
  EXPECT_EQ(done, 19);
  pool.Wait();  // the failure is reported once
}

}  // namespace
}  // namespace vantrel::libvantrel
