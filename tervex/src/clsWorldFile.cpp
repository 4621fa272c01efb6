#include "tervex/clsWorldFile.h"

namespace tervex {
clsWorldFile::clsWorldFile() = default;
}  // namespace tervex
