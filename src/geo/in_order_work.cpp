/*
 * Runs numbered pieces of work on several threads and hands their results to one caller in order
 * of number. Helpers start pieces as soon as the object is built, and the thread in TakeAll runs
 * pieces too while the next result is not ready. Results wait in a ring of slots, its counters and
 * done flags guarded by one mutex.
 */
#include "geo/in_order_work.h"

#include <algorithm>
#include <system_error>

namespace brellum::geo {

InOrderWork::InOrderWork(std::size_t count, unsigned threads, Work work)
    : count_(count), work_(std::move(work)), slots_(2 * std::size_t{threads == 0 ? 1 : threads}) {
  std::fegetenv(&environment_);
  const std::size_t helpers = std::min<std::size_t>(threads == 0 ? 0 : threads - 1, count);
  for (std::size_t i = 0; i < helpers; ++i) {
    try {
      helpers_.emplace_back([this] { HelperLoop(); });
    } catch (const std::system_error&) {
      break;  // the calling thread does the work that the missing helpers would have done
    }
  }
}

InOrderWork::~InOrderWork() { Stop(); }

void InOrderWork::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
  helpers_.clear();
}

// Keeps a piece from reusing a slot whose result is not yet taken: with 4 threads and 8 slots,
// piece 8 waits until piece 0 is taken.
bool InOrderWork::MayStart() const {
  return !stopping_ && nextToStart_ < count_ && nextToStart_ < nextToTake_ + slots_.size();
}

void InOrderWork::RunPiece(std::unique_lock<std::mutex>& lock) {
  const std::size_t index = nextToStart_++;
  Slot& slot = slots_[index % slots_.size()];
  lock.unlock();
  try {
    work_(index, slot.result);
  } catch (...) {
    // Kept for TakeAll, since an exception leaving a helper thread would end the program.
    slot.error = std::current_exception();
  }
  lock.lock();
  slot.done = true;
  changed_.notify_all();
}

void InOrderWork::HelperLoop() {
  // Rounding mode and the like match those of the constructing thread.
  std::fesetenv(&environment_);
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || nextToStart_ >= count_ || MayStart(); });
    if (!MayStart()) return;
    RunPiece(lock);
  }
}

void InOrderWork::TakeAll(const Take& take) {
  std::unique_lock lock(mutex_);
  while (nextToTake_ < count_) {
    Slot& slot = slots_[nextToTake_ % slots_.size()];
    if (!slot.done) {
      if (MayStart())
        RunPiece(lock);
      else
        changed_.wait(lock, [&] { return slot.done || MayStart(); });
      continue;
    }
    lock.unlock();
    if (slot.error) {
      Stop();
      std::rethrow_exception(slot.error);
    }
    // Runs unlocked; the slot cannot be refilled until nextToTake_ moves on.
    take(nextToTake_, slot.result);
    lock.lock();
    slot.done = false;
    ++nextToTake_;
    changed_.notify_all();
  }
}

}  // namespace brellum::geo
