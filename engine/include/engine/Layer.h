#pragma once

#include <string>

#include "engine/Shapes.h"

namespace engine {

/// Layer kinds (`Layer::LayerType`).
enum class LayerKind : int { Vector = 0, Image = 1 };

/// What every map layer has: a name, a tag free for the caller, the data-source text it was
/// opened from, validity, visibility and extent. A layer that failed to open is not `Valid`,
/// keeps its data-source text and says why in `OpenError`.
class Layer {
public:
    virtual ~Layer() = default;

    std::string Name;
    std::string Tag;
    bool Visible = true;

    const std::string& File() const { return file_; }
    /// Opens the layer from a data-source text; the answer is `Valid()`.
    virtual bool SetFile(const std::string& dataSource) = 0;
    virtual bool Valid() const = 0;
    virtual int LayerType() const = 0;
    virtual Rectangle Extent() const = 0;
    const std::string& OpenError() const { return error_; }

protected:
    std::string file_;
    std::string error_;
};

}  // namespace engine
