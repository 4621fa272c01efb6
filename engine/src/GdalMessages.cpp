/*
 * Routes GDAL's error reporting into GdalMessages. InitialiseGdal swaps GDAL's default handler for
 * a quiet one. Each GdalMessages pushes Collect, with itself as user data, when built and pops it
 * when destroyed. Instances therefore must end in reverse order of creation.
 */
#include "GdalMessages.h"

#include <cpl_error.h>
#include <gdal.h>

#include <string_view>

namespace engine::detail {

struct GdalMessagesAccess {
    // Runs from GDAL's handler stack; the user data is the GdalMessages that pushed it, and debug
    // and empty messages are ignored.
    static void CPL_STDCALL Collect(CPLErr level, CPLErrorNum, const char* message) {
        auto* self = static_cast<GdalMessages*>(CPLGetErrorHandlerUserData());
        if (self == nullptr || level == CE_Debug || level == CE_None || message == nullptr) {
            return;
        }
        // A damaged file can make GDAL repeat itself; a few lines tell the reason.
        constexpr std::size_t kKept = 8;
        constexpr std::size_t kLineLength = 400;
        // Only the first eight messages are kept, each cut to its first 400 bytes.
        if (self->lines_.size() < kKept) {
            self->lines_.emplace_back(std::string_view(message).substr(0, kLineLength));
        }
    }
};

void InitialiseGdal() {
    GDALAllRegister();
    CPLSetErrorHandler(CPLQuietErrorHandler);
}

GdalMessages::GdalMessages() {
    CPLPushErrorHandlerEx(&GdalMessagesAccess::Collect, this);
}

GdalMessages::~GdalMessages() {
    CPLPopErrorHandler();
}

std::string GdalMessages::Text() const {
    std::string text;
    for (const auto& line : lines_) {
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

std::string GdalMessages::With(const std::string& error) const {
    const std::string text = Text();
    return text.empty() ? error : error + ": " + text;
}

}  // namespace engine::detail
