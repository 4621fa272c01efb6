#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

namespace tervex::detail {

/// Buffered reading of a text file from a descriptor: whole lines for headers, then large
/// pieces of the rest for parsing in parallel. The caller keeps the descriptor open.
class TextReader {
public:
    explicit TextReader(int fd) : m_fd(fd) {}
    /// Appends up to `size` more bytes; false at end of file or on error.
    bool fill(std::size_t size) {
        const std::size_t old = m_buffer.size();
        m_buffer.resize(old + size);
        std::size_t got = 0;
        while (got < size) {
            const ssize_t n = ::read(m_fd, m_buffer.data() + old + got, size - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                m_error = true;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        m_buffer.resize(old + got);
        if (got == 0)
            m_eof = true;
        return got > 0;
    }
    /// Next line (without its line end) from the buffer; false when there is none, or when a
    /// line runs past a megabyte (no header line is that long).
    bool line(std::string_view& out) {
        for (;;) {
            const auto nl = std::string_view(m_buffer).find('\n', m_pos);
            if (nl != std::string_view::npos || m_eof) {
                if (m_pos >= m_buffer.size())
                    return false;
                const std::size_t end = nl == std::string_view::npos ? m_buffer.size() : nl;
                out = std::string_view(m_buffer).substr(m_pos, end - m_pos);
                if (!out.empty() && out.back() == '\r')
                    out.remove_suffix(1);
                m_pos = nl == std::string_view::npos ? m_buffer.size() : nl + 1;
                return true;
            }
            if (m_buffer.size() - m_pos > (1u << 20))
                return false;
            fill(1 << 16);
        }
    }
    std::size_t pos() const { return m_pos; }
    void rewind(std::size_t pos) { m_pos = pos; }
    /// Drops what was consumed, keeping the rest at the front of the buffer.
    void compact() {
        m_buffer.erase(0, m_pos);
        m_pos = 0;
    }
    std::string& buffer() { return m_buffer; }
    bool eof() const { return m_eof; }
    bool error() const { return m_error; }

private:
    int m_fd;
    std::string m_buffer;
    std::size_t m_pos = 0;
    bool m_eof = false;
    bool m_error = false;
};

}  // namespace tervex::detail
