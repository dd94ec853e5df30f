// Acting as another user in a test: root changes its effective user id for a while.
#pragma once
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

// The user id of nobody, who owns none of a test's files.
constexpr uid_t NobodyUid = 65534;

// True when this process can act as nobody and back: it runs as root, and
// nobody's id exists here (a user namespace may map no such id).
inline bool CanActAsAnotherUser() {
  if (geteuid() != 0 || seteuid(NobodyUid) != 0) return false;
  if (seteuid(0) != 0) std::abort();
  return true;
}

// Acts as `uid` (the effective user id) while it lives, then switches back.
// Only root can switch; a test asks CanActAsAnotherUser() first.
class ActingUser {
 public:
  explicit ActingUser(uid_t uid) : before_(geteuid()) {
    if (uid != before_) EXPECT_EQ(seteuid(uid), 0);
  }
  ~ActingUser() {
    if (geteuid() != before_ && seteuid(before_) != 0) std::abort();
  }
  ActingUser(const ActingUser&) = delete;
  ActingUser& operator=(const ActingUser&) = delete;

 private:
  uid_t before_;
};
