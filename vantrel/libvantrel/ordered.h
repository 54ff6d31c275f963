// Numbered items worked on by several threads and finished in their order.
//
// The GIF writer counts and compresses its frames on a few threads, but the
// palette's table and the file take them in frame order:
//
//   base::Error err = RunInOrder<std::string>(workers, frames.size(),
//       [&](size_t k, unsigned worker) { return Compress(k, worker); },  // any order, in parallel
//       [&](size_t k, std::string image) { return Append(image); });     // one at a time, k = 0, 1, ...
//
// Contract:
// - `produce(k, worker)` runs for items taken in increasing k, on the thread
//   numbered `worker` (0 to workers - 1; state per worker needs no lock).
// - `consume(k, product)` runs once items 0 to k - 1 are consumed, on
//   whichever worker finds item k ready; consumes never overlap and each
//   happens-before the next one.
// - At most 2 * workers products are made and not yet consumed: a worker
//   waits before taking an item that far ahead.
// - The first consume that returns an error stops the run, and that error is
//   the result: later items are neither produced nor consumed. Work already
//   started ends normally.
// - Every thread is joined before RunInOrder returns, on every path; an
//   exception of produce or consume stops the run and is rethrown once all
//   threads are joined (the first one caught).
// - One worker, or one item, runs everything on the calling thread; so does a
//   system that cannot start a thread.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "base/error.h"

namespace vantrel::libvantrel {

template <class Product, class Produce, class Consume>
base::Error RunInOrder(unsigned workers, size_t count, Produce produce, Consume consume) {
  workers = static_cast<unsigned>(std::max<size_t>(1, std::min<size_t>(workers, count)));
  const size_t window = 2 * size_t{workers};
  std::mutex mutex;
  std::condition_variable consumed;
  std::vector<std::optional<Product>> ready(window);  // item k waits in slot k % window
  size_t next_item = 0;    // the next item to produce
  size_t turn = 0;         // the next item to consume
  bool consuming = false;  // a worker is consuming; it also takes what others made meanwhile
  bool stopped = false;
  base::Error error;
  std::exception_ptr failure;

  auto stop = [&] {
    stopped = true;
    consumed.notify_all();
  };

  // Consumes the ready items from `turn` on; called with the lock held, by the
  // one worker that set `consuming`.
  auto consume_ready = [&](std::unique_lock<std::mutex>& lock) {
    while (!stopped && ready[turn % window]) {
      Product product = std::move(*ready[turn % window]);
      ready[turn % window].reset();
      lock.unlock();
      base::Error result = consume(turn, std::move(product));
      lock.lock();
      if (result) {
        error = std::move(result);
        stop();
        return;
      }
      ++turn;
      consumed.notify_all();
    }
  };

  auto work = [&](unsigned worker) {
    std::unique_lock<std::mutex> lock(mutex);
    try {
      for (;;) {
        consumed.wait(lock, [&] { return stopped || next_item >= count || next_item < turn + window; });
        if (stopped || next_item >= count) return;
        const size_t k = next_item++;
        lock.unlock();
        Product product = produce(k, worker);
        lock.lock();
        ready[k % window] = std::move(product);
        if (consuming) continue;
        consuming = true;
        consume_ready(lock);
        consuming = false;
      }
    } catch (...) {
      if (!lock.owns_lock()) lock.lock();
      if (!failure) failure = std::current_exception();
      consuming = false;
      stop();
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
