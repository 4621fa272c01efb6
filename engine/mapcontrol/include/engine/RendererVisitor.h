#pragma once

#include "engine/Renderer.h"

namespace engine {

class ClassBreaksRenderer;
class DotDensityRenderer;
class LabelPlacer;
class LabelRenderer;
class ValueMapRenderer;

/// The one list of the renderer kinds the map control draws. Code that treats the kinds
/// differently (drawing, project files, legends) visits them, so a new kind cannot be
/// forgotten anywhere: every visitor stops compiling until it handles it.
class RendererVisitor {
public:
    virtual ~RendererVisitor() = default;
    virtual void Visit(const ValueMapRenderer& renderer) = 0;
    virtual void Visit(const ClassBreaksRenderer& renderer) = 0;
    virtual void Visit(const DotDensityRenderer& renderer) = 0;
    virtual void Visit(const LabelPlacer& renderer) = 0;
    virtual void Visit(const LabelRenderer& renderer) = 0;
};

/// Lambdas joined into one overload set, for `VisitRenderer`.
template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Spelled out for compilers that do not deduce an aggregate's arguments (clang before 17).
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

/// Calls the overload of `f` that takes the kind of `renderer`. `f` must take every kind (for
/// example an `Overloaded` of one lambda per kind); results travel through its captures.
template <typename F>
void VisitRenderer(const Renderer& renderer, F&& f) {
    class Adapter final : public RendererVisitor {
    public:
        explicit Adapter(F& call) : call_(call) {}
        void Visit(const ValueMapRenderer& r) override { call_(r); }
        void Visit(const ClassBreaksRenderer& r) override { call_(r); }
        void Visit(const DotDensityRenderer& r) override { call_(r); }
        void Visit(const LabelPlacer& r) override { call_(r); }
        void Visit(const LabelRenderer& r) override { call_(r); }

    private:
        F& call_;
    };
    Adapter adapter(f);
    renderer.Accept(adapter);
}

}  // namespace engine
