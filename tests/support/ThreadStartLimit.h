#pragma once

#include <sys/resource.h>

namespace morvane::test {

// Caps the process's address space while it lives, leaving room for about
// two more thread stacks: thread starts beyond those fail as they do on a
// machine short of memory or threads. Not usable with the address sanitizer,
// which reserves far more address space up front.
class FewThreadsLeft {
public:
    FewThreadsLeft();
    ~FewThreadsLeft();
    FewThreadsLeft(const FewThreadsLeft&) = delete;
    FewThreadsLeft& operator=(const FewThreadsLeft&) = delete;

    bool isSet() const { return m_set; }

private:
    rlimit m_saved{};
    bool m_set = false;
};

// How many of `wanted` threads could be started now; all are joined again.
int startableThreads(int wanted);

} // namespace morvane::test
