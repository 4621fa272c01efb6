#pragma once

#include <cstdint>
#include <string>

namespace tervex_tool {

/// A one-line progress bar on standard error, fed with rows done out of a total. It draws only
/// when standard error is a terminal, so logs and pipes stay clean.
class ProgressBar {
public:
    ProgressBar(std::string label, int64_t total);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void update(int64_t done);
    /// Ends the line (the bar stays at what it last showed).
    void finish();

private:
    void draw(int percent);

    std::string m_label;
    int64_t m_total;
    int m_shown = -1;
    bool m_enabled;
    bool m_finished = false;
};

}  // namespace tervex_tool
