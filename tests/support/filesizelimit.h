// Makes every write past a number of bytes fail with EFBIG for the life of the object, as a full
// disk would. A full disk or a failing device cannot be staged in a test, and permissions do not
// stop a test run as root; a file-size limit stops everyone. The limit holds for the whole
// process, so the object lives only around the call that is to fail.
#pragma once

#include <csignal>
#include <sys/resource.h>

class CScopedFileSizeLimit
{
  public:
    explicit CScopedFileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    CScopedFileSizeLimit(const CScopedFileSizeLimit&) = delete;
    CScopedFileSizeLimit& operator=(const CScopedFileSizeLimit&) = delete;

  private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
