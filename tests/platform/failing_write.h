// Writes that fail as on a full disk: while a FailingWrites lives, no file of
// the process may grow past `limit` bytes (the write then fails with EFBIG
// instead of raising SIGXFSZ).
#pragma once

#include <sys/resource.h>

#include <csignal>

struct FailingWrites {
    rlimit saved{};
    void (*savedHandler)(int) = nullptr;

    explicit FailingWrites(rlim_t limit) {
        savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FailingWrites() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedHandler);
    }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
};
