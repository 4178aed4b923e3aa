/*
 * Makes thread starts fail on purpose in tests. FewThreadsLeft lowers the soft address-space limit
 * to what the process already uses plus two and a half default thread stacks, and puts the saved
 * limit back when it is destroyed. startableThreads counts how many threads really start under
 * that cap.
 */
#include "support/ThreadStartLimit.h"

#include <QFile>

#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include <pthread.h>
#include <unistd.h>

namespace morvane::test {

namespace {

rlim_t addressSpaceInUse()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The first field of statm is the program's total size in pages. A result of 0 makes the
    // constructor leave the limit alone.
    return rlim_t(statm.readAll().split(' ').value(0).toULongLong()) * rlim_t(::sysconf(_SC_PAGESIZE));
}

rlim_t defaultThreadStack()
{
    pthread_attr_t attributes;
    std::size_t size = 0;
    if (::pthread_getattr_default_np(&attributes) == 0) {
        ::pthread_attr_getstacksize(&attributes, &size);
        ::pthread_attr_destroy(&attributes);
    }
    return rlim_t(size);
}

} // namespace

FewThreadsLeft::FewThreadsLeft()
{
    const rlim_t inUse = addressSpaceInUse();
    const rlim_t stack = defaultThreadStack();
    if (inUse == 0 || stack == 0 || ::getrlimit(RLIMIT_AS, &m_saved) != 0)
        return;
    rlimit capped = m_saved;
    // Only the soft limit changes. Example: with 200 MiB in use and 8 MiB stacks, the cap is 220
    // MiB, which leaves room for two whole stacks.
    capped.rlim_cur = inUse + stack * 5 / 2;
    m_set = ::setrlimit(RLIMIT_AS, &capped) == 0;
}

FewThreadsLeft::~FewThreadsLeft()
{
    if (m_set)
        ::setrlimit(RLIMIT_AS, &m_saved);
}

int startableThreads(int wanted)
{
    std::atomic<bool> release{false};
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(wanted));
    try {
        while (int(threads.size()) < wanted)
            threads.emplace_back([&release] {
                while (!release)
                    std::this_thread::yield();
            });
    } catch (const std::system_error&) {
    }
    // This must be set before joining, or the spinning threads never return.
    release = true;
    const int started = int(threads.size());
    for (std::thread& thread : threads)
        thread.join();
    return started;
}

} // namespace morvane::test
