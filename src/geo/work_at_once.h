// Independent, numbered pieces of work shared out between the calling thread and up to
// threads − 1 helpers, each piece taken by whichever thread is free. A piece writes its
// result to a place of its own, so what the pieces make does not depend on the number
// of threads; helpers start with the calling thread's floating-point environment (x87
// precision, rounding), so that every piece computes the same bits on any thread.
#pragma once

#include <cstddef>
#include <functional>

namespace brellum::geo {

// Runs work(0) … work(count − 1) and waits for them all. `afterOwn` runs on the calling
// thread after each piece that thread has done, with the number of pieces done so far;
// an error it raises stops the pieces not yet started and reaches the caller once the
// helpers are idle. Otherwise a piece's error reaches the caller after all have run:
// the lowest-numbered one's, as one thread would have raised it.
void WorkAtOnce(std::size_t count, unsigned threads, const std::function<void(std::size_t index)>& work,
                const std::function<void(std::size_t done)>& afterOwn = {});

// The same over 0 … count − 1 cut into blocks of `blockSize`: work(block, first, end)
// for each block's numbers first … end − 1.
void WorkInBlocks(std::size_t count, std::size_t blockSize, unsigned threads,
                  const std::function<void(std::size_t block, std::size_t first, std::size_t end)>& work);

// The number of blocks of `blockSize` that WorkInBlocks cuts `count` into.
constexpr std::size_t BlockCount(std::size_t count, std::size_t blockSize) {
  return (count + blockSize - 1) / blockSize;
}

}  // namespace brellum::geo
