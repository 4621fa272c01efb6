/*
 * Helpers shared by the tervex tests. TempDir gives each test its own empty folder under the
 * system temporary directory and deletes it on destruction. readText and readBytes load a whole
 * file, writeText replaces one, and at<T> reads a fixed-size value from raw bytes at a byte
 * offset.
 */
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tervex::test {

/// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        // The process id plus this counter keeps folder names distinct between TempDirs of one run
        // and between test processes running at once.
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("tervex-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears any leftover folder of the same name first, so each test starts empty.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(m_path, ec);
    }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::string readText(const std::string& path) {
    std::string text;
    // A file that cannot be opened yields an empty string rather than an error.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

inline std::vector<uint8_t> readBytes(const std::string& path) {
    const std::string text = readText(path);
    return {text.begin(), text.end()};
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

template <typename T>
T at(const std::vector<uint8_t>& bytes, std::size_t offset) {
    // Copies sizeof(T) bytes in host byte order; the caller must make sure offset + sizeof(T) lies
    // within bytes.
    T value{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), sizeof(T),
                reinterpret_cast<uint8_t*>(&value));
    return value;
}

}  // namespace tervex::test
