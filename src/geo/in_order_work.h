// Numbered pieces of work run on several threads, their results taken in number order
// on the calling thread, as if one thread had done them one after another.
//
// The calling thread works too and takes every result; helper threads only work. At
// most two pieces per thread run ahead of the last result taken, so the result buffers
// (each slot's is reused) stay few whatever the number of pieces. Helper threads start
// with the calling thread's floating-point environment (x87 precision, rounding), so
// every piece computes the same bits on any thread. An error raised by a piece reaches
// the caller when its result's turn comes: the error of the lowest-numbered failing
// piece, as one thread would have raised it; the pieces after it are not taken.
#pragma once

#include <cfenv>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "geo/geo_types.h"

namespace brellum::geo {

class InOrderWork {
 public:
  // Fills `result` (as the previous piece in this slot left it) with piece `index`.
  using Work = std::function<void(std::size_t index, tEarthShape& result)>;
  using Take = std::function<void(std::size_t index, const tEarthShape& result)>;

  // Starts up to threads − 1 helper threads on pieces 0 … count − 1 at once; fewer
  // when the system cannot start more.
  InOrderWork(std::size_t count, unsigned threads, Work work);
  // Stops the helpers after their current piece and waits for them.
  ~InOrderWork();
  InOrderWork(const InOrderWork&) = delete;
  InOrderWork& operator=(const InOrderWork&) = delete;

  // Hands every result to `take` in number order, working on pieces meanwhile; raises
  // the first piece's error in number order, or an error of `take`.
  void TakeAll(const Take& take);

 private:
  struct Slot {
    tEarthShape result;
    std::exception_ptr error;
    bool done = false;
  };

  bool MayStart() const;  // with the lock held
  void RunPiece(std::unique_lock<std::mutex>& lock);
  void HelperLoop();
  void Stop();

  const std::size_t count_;
  const Work work_;
  std::fenv_t environment_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t nextToStart_ = 0;
  std::size_t nextToTake_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> helpers_;
};

}  // namespace brellum::geo
