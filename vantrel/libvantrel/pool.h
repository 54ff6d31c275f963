// A fixed set of threads that runs pieces of work handed over by one thread,
// with a bound on the work waiting or running.
//
//   WorkPool pool(workers);  // workers - 1 threads: the caller, which hands out the work, is one
//   for (Frame& frame : frames) pool.Run([&] { Deflate(frame); });  // blocks while `workers` pieces are open
//   pool.Wait();             // every piece done; rethrows the first exception
//
// Contract:
// - Run blocks while `workers` pieces are queued or running, so at most that
//   many are ever open; pieces start in the order they were handed over,
//   except that RunFirst puts its piece before those still waiting, without
//   waiting for room (one such piece may be open beyond the bound).
// - With one worker (or when no thread can be started) Run does the work
//   itself, on the calling thread, before it returns.
// - An exception of a piece is kept and rethrown by Wait (the first one); the
//   remaining pieces still run. The destructor waits for every piece and joins
//   every thread, on every path.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace vantrel::libvantrel {

class WorkPool {
 public:
  explicit WorkPool(unsigned workers) : limit_(workers < 1 ? 1 : workers) {
    for (unsigned i = 1; i < limit_; ++i) {
      try {
        threads_.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // the system has no more threads to give: the ones started do the work
      }
    }
  }
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  ~WorkPool() {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      closing_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  void Run(std::function<void()> work) { Hand(std::move(work), false); }
  // The same for a small, urgent piece: it starts before every piece still
  // waiting and is handed over at once, even when `workers` pieces are open.
  void RunFirst(std::function<void()> work) { Hand(std::move(work), true); }

  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return open_ == 0; });
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  }

 private:
  void Hand(std::function<void()> work, bool first) {
    if (threads_.empty()) return RunCaught(work);
    std::unique_lock<std::mutex> lock(mutex_);
    if (!first) changed_.wait(lock, [&] { return open_ < limit_; });
    ++open_;
    if (first) {
      queue_.push_front(std::move(work));
    } else {
      queue_.push_back(std::move(work));
    }
    changed_.notify_all();
  }

  void RunCaught(const std::function<void()>& work) {
    try {
      work();
    } catch (...) {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
  }

  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return closing_ || !queue_.empty(); });
      if (queue_.empty()) return;  // closing, and nothing left
      std::function<void()> work = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      RunCaught(work);
      lock.lock();
      --open_;
      changed_.notify_all();
    }
  }

  const unsigned limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> queue_;
  unsigned open_ = 0;  // pieces queued or running
  bool closing_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> threads_;
};

}  // namespace vantrel::libvantrel
