#pragma once

#include <cstddef>
#include <cstdint>
#include <thread>

#include "FileUtil.h"

namespace tervex::detail {

/// Writes one block at a time on a thread of its own, so that a pass computes the next block
/// while the previous one goes to the file. A pass alternates two output buffers: `submit`
/// first waits for the write before, so the buffer it used is free again.
class BackgroundWriter {
public:
    BackgroundWriter() = default;
    ~BackgroundWriter() { wait(); }
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    /// Starts writing [data, data + size) at offset; false if an earlier write failed.
    bool submit(int fd, const uint8_t* data, std::size_t size, int64_t offset) {
        if (!wait())
            return false;
        m_thread =
            std::thread([this, fd, data, size, offset] { m_ok = writeAt(fd, data, size, offset); });
        return true;
    }

    /// Waits for the write in progress; false if any write failed.
    bool wait() {
        if (m_thread.joinable())
            m_thread.join();
        return m_ok;
    }

private:
    std::thread m_thread;
    bool m_ok = true;
};

}  // namespace tervex::detail
