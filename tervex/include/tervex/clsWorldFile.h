#pragma once

namespace tervex {

class clsWorldFile {
public:
    clsWorldFile();
};

}  // namespace tervex
