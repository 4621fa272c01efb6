/*
 * Draws a percentage bar on standard error, redrawing only when the whole percent changes. It ends
 * the line once, on finish or destruction, and only if something was drawn.
 */
#include "ProgressBar.h"

#include <unistd.h>

#include <cstdio>

namespace tervex_tool {

ProgressBar::ProgressBar(std::string label, int64_t total)
    : m_label(std::move(label)),
      m_total(total > 0 ? total : 1),
      m_enabled(::isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar() {
    finish();
}

void ProgressBar::update(int64_t done) {
    if (!m_enabled || m_finished)
        return;
    // With total 400 and done 37, this gives 9 percent.
    const int percent = static_cast<int>(done * 100 / m_total);
    if (percent != m_shown)
        draw(percent);
}

void ProgressBar::draw(int percent) {
    constexpr int kWidth = 30;
    // At 50 percent, 15 of the 30 cells are '#'.
    const int filled = percent * kWidth / 100;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kWidth - filled), ' ');
    std::fprintf(stderr, "\r%-14s [%s] %3d%%", m_label.c_str(), bar.c_str(), percent);
    std::fflush(stderr);
    m_shown = percent;
}

void ProgressBar::finish() {
    if (!m_enabled || m_finished)
        return;
    if (m_shown >= 0)
        std::fputc('\n', stderr);
    m_finished = true;
}

}  // namespace tervex_tool
