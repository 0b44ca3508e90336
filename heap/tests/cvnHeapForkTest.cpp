// The pool across fork, in a program of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "cvnHeap.h"

namespace {

// GCC's AddressSanitizer does not hold its own allocator across fork: a thread the child starts
// allocates its start-up data there and can wait for ever on a lock another thread of the parent
// held at the fork. ThreadSanitizer does not run a thread the child of a threaded process
// starts. Under either the child uses the pool from its only thread.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kThreadInChild = false;
#else
constexpr bool kThreadInChild = true;
#endif

void UsePool() {
  void* blocks[32];
  for (int i = 0; i < 32; ++i) blocks[i] = cvnHM_malloc(std::size_t(100 * i + 1));
  for (void* b : blocks) cvnHM_free(b);
}

void ExpectPoolConsistent() {
  const char* fault = cvnHM_CheckPool();
  EXPECT_TRUE(fault == nullptr) << fault;
}

// A thread keeps the pool busy while the process forks: each child finds the pool consistent and
// usable from a new thread of its own (the lock the fork held is free again), the parent goes on.
TEST(cvnHeapExports, SurvivesFork) {
  std::atomic<bool> stop{false};
  std::thread busy([&stop] {
    std::vector<void*> blocks(64, nullptr);
    for (unsigned i = 0; !stop.load(std::memory_order_relaxed); ++i) {
      void*& b = blocks[i % blocks.size()];
      cvnHM_free(b);
      b = cvnHM_malloc(16 + i % 3000);
    }
    for (void* b : blocks) cvnHM_free(b);
  });
  for (int child = 0; child < 20; ++child) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      alarm(10);  // a lock left held would hang the child
      bool consistent = cvnHM_CheckPool() == nullptr;
      if (kThreadInChild) {
        std::thread worker(UsePool);
        worker.join();
      } else {
        UsePool();
      }
      consistent = consistent && cvnHM_CheckPool() == nullptr;
      _exit(consistent ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << child;
  }
  stop = true;
  busy.join();
  ExpectPoolConsistent();
}

}  // namespace
