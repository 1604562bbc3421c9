#include "platform/alt_signal_stack.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace {

TEST(AltSignalStack, ThreadWithoutOneGetsItsOwnOnce)
{
  std::thread t([] {
    // Start without any (the sanitizer runtime gives threads one of its own).
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    ASSERT_EQ(sigaltstack(&off, nullptr), 0);

    ensure_alt_signal_stack();
    stack_t first{};
    ASSERT_EQ(sigaltstack(nullptr, &first), 0);
    EXPECT_FALSE(first.ss_flags & SS_DISABLE);
    EXPECT_GE(first.ss_size, 16u * 1024);

    ensure_alt_signal_stack();  // a second call keeps the stack it has
    stack_t second{};
    ASSERT_EQ(sigaltstack(nullptr, &second), 0);
    EXPECT_EQ(second.ss_sp, first.ss_sp);
  });
  t.join();
}

}  // namespace
