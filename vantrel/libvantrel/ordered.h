// Numbered items worked on by several threads and finished in their order.
//
// A conversion renders and encodes its frames on a few worker threads, but the
// file takes them in frame order. RunInOrder gives each item two steps:
//
//   base::Error err = RunInOrder<Frame>(workers, frames.size(),
//       [&](size_t k, unsigned worker) { return Render(k, worker); },   // any order, in parallel
//       [&](size_t k, Frame frame) { return writer.Take(k, frame); });  // one at a time, k = 0, 1, ...
//
// Contract:
// - `produce(k, worker)` runs for items taken in increasing k, on the thread
//   numbered `worker` (0 to workers - 1; state per worker needs no lock).
// - `consume(k, product)` runs on the same thread once items 0 to k - 1 are
//   consumed; consumes never overlap and happen-before the next one. Its
//   `then`, if any, runs on that thread after the turn has passed on, so it
//   overlaps later items.
// - A worker holds at most one product: it produces the next item only after
//   consuming its last one.
// - The first consume that returns an error stops the run, and that error is
//   the result: later items are neither produced nor consumed. `cancel`, when
//   set by anyone, stops the run the same way without an error. Work already
//   started ends normally.
// - Every thread is joined before RunInOrder returns, on every path; an
//   exception of produce, consume or then stops the run and is rethrown once
//   all threads are joined (the first one caught).
// - One worker, or one item, runs everything on the calling thread; so does a
//   system that cannot start a thread.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "base/error.h"

namespace vantrel::libvantrel {

// What a consume hands back: an error that ends the run, or work to do next.
struct Turn {
  base::Error error;
  std::function<void()> then;
};

template <class Product, class Produce, class Consume>
base::Error RunInOrder(unsigned workers, size_t count, Produce produce, Consume consume,
                       const std::atomic<bool>* cancel = nullptr) {
  workers = static_cast<unsigned>(std::max<size_t>(1, std::min<size_t>(workers, count)));
  std::mutex mutex;
  std::condition_variable turn_passed;
  size_t next_item = 0;  // the next item to produce
  size_t turn = 0;       // the next item to consume
  bool stopped = false;
  base::Error error;
  std::exception_ptr failure;

  auto cancelled = [&] { return cancel != nullptr && cancel->load(std::memory_order_relaxed); };
  auto stop = [&](std::unique_lock<std::mutex>&) {
    stopped = true;
    turn_passed.notify_all();
  };

  auto work = [&](unsigned worker) {
    std::unique_lock<std::mutex> lock(mutex);
    try {
      for (;;) {
        if (stopped || cancelled()) return stop(lock);
        if (next_item >= count) return;
        const size_t k = next_item++;
        lock.unlock();
        Product product = produce(k, worker);
        lock.lock();
        turn_passed.wait(lock, [&] { return turn == k || stopped; });
        if (stopped || cancelled()) return stop(lock);
        // This thread alone holds the turn; the lock is not needed meanwhile.
        lock.unlock();
        Turn result = consume(k, std::move(product));
        lock.lock();
        if (result.error) {
          error = std::move(result.error);
          return stop(lock);
        }
        ++turn;
        turn_passed.notify_all();
        if (result.then) {
          lock.unlock();
          result.then();
          lock.lock();
        }
      }
    } catch (...) {
      if (!lock.owns_lock()) lock.lock();
      if (!failure) failure = std::current_exception();
      stop(lock);
    }
  };

  std::vector<std::thread> threads;
  if (workers > 1) {
    threads.reserve(workers);
    try {
      for (unsigned w = 0; w < workers; ++w) threads.emplace_back(work, w);
    } catch (const std::system_error&) {
      // The system has no more threads to give: the ones started do the work.
    }
  }
  if (threads.empty()) work(0);
  for (std::thread& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
  return error;
}

}  // namespace vantrel::libvantrel
