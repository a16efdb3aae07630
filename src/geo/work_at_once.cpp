/*
 * Threads draw piece numbers from one shared atomic counter until it reaches the count, so
 * whichever is free takes the next. A piece's error waits in a slot of its own, and the slots are
 * read only once the helpers have joined. WorkInBlocks turns a range into such pieces.
 */
#include "geo/work_at_once.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace brellum::geo {

void WorkAtOnce(std::size_t count, unsigned threads, const std::function<void(std::size_t index)>& work,
                const std::function<void(std::size_t done)>& afterOwn) {
  std::atomic<std::size_t> next{0}, done{0};
  std::vector<std::exception_ptr> errors(count);
  const auto runNext = [&]() -> bool {
    const std::size_t index = next++;
    if (index >= count) return false;
    try {
      work(index);
    } catch (...) {
      errors[index] = std::current_exception();
    }
    ++done;
    return true;
  };
  std::fenv_t environment;
  std::fegetenv(&environment);
  {
    // Declared in an inner scope so that leaving it, normally or by an error, joins the helpers
    // while the locals they refer to still exist.
    std::vector<std::jthread> helpers;
    // The calling thread works too: 8 threads and 3 pieces give 2 helpers.
    const std::size_t helperCount = std::min<std::size_t>(threads == 0 ? 0 : threads - 1, count == 0 ? 0 : count - 1);
    for (std::size_t i = 0; i < helperCount; ++i) {
      try {
        helpers.emplace_back([&] {
          std::fesetenv(&environment);
          while (runNext()) {
          }
        });
      } catch (const std::system_error&) {
        break;  // the calling thread does the pieces the missing helper would have done
      }
    }
    try {
      while (runNext())
        if (afterOwn) afterOwn(done.load());
    } catch (...) {
      next = count;  // the helpers finish the piece in hand and stop
      throw;
    }
  }
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
}

void WorkInBlocks(std::size_t count, std::size_t blockSize, unsigned threads,
                  const std::function<void(std::size_t block, std::size_t first, std::size_t end)>& work) {
  WorkAtOnce(BlockCount(count, blockSize), threads, [&](std::size_t block) {
    // The last block may be short: 10 in blocks of 4 gives 0–4, 4–8 and 8–10, ends excluded.
    work(block, block * blockSize, std::min(count, (block + 1) * blockSize));
  });
}

}  // namespace brellum::geo
