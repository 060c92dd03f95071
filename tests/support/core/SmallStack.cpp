/*
 * Starts a POSIX thread with the requested stack size, runs the function there and joins the
 * thread.
 */
#include "support/core/SmallStack.h"

#include <gtest/gtest.h>
#include <pthread.h>

namespace halvoran::test_support {

void onSmallStack(std::size_t bytes, const std::function<void()>& work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, bytes);
  pthread_t thread;
  const auto run = [](void* w) -> void* {
    (*static_cast<const std::function<void()>*>(w))();
    return nullptr;
  };
  const int created =
      pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work));
  pthread_attr_destroy(&attributes);
  // The attributes are destroyed before the assert because a failing ASSERT_EQ returns from this
  // function at once; no thread then exists to join.
  ASSERT_EQ(created, 0);
  pthread_join(thread, nullptr);
}

}  // namespace halvoran::test_support
