#pragma once

#include <string>
#include <vector>

namespace engine::detail {

/// Registers GDAL's drivers and replaces its process-wide message handler, which prints to
/// standard error, by a quiet one. Every reading step calls this before it uses GDAL; repeated
/// calls cost next to nothing.
void InitialiseGdal();

/// Collects GDAL's warnings and errors of this thread while it lives, so that a failing step
/// can put GDAL's reason in its own error text instead of GDAL printing it.
class GdalMessages {
public:
    GdalMessages();
    ~GdalMessages();
    GdalMessages(const GdalMessages&) = delete;
    GdalMessages& operator=(const GdalMessages&) = delete;

    /// The messages so far, one a line; empty when GDAL said nothing.
    std::string Text() const;
    /// `error`, followed by GDAL's messages (after ": ") when there are any.
    std::string With(const std::string& error) const;

private:
    std::vector<std::string> lines_;

    friend struct GdalMessagesAccess;
};

}  // namespace engine::detail
