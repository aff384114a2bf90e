#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// Draws its children only where its stencil node covers them: where the stencil's alpha is
/// above the alpha threshold (0 to 1). The default threshold 1 keeps everything the
/// stencil draws at any alpha; 0.5 keeps only its more-than-half-opaque pixels. Inverted,
/// it keeps the rest instead. The stencil is not drawn itself; it is positioned in this
/// node's coordinates and follows it.
class ClippingNode : public Node {
public:
    /// A clipping node without a stencil (it draws its children unclipped until one is set).
    static ClippingNode* create();
    /// A clipping node clipped by `stencil` (retained).
    static ClippingNode* create(Node* stencil);

    ~ClippingNode() override;

    bool init() override;
    bool init(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return m_stencil; }
    void setAlphaThreshold(float threshold);
    float getAlphaThreshold() const { return m_alphaThreshold; }
    void setInverted(bool inverted) { m_inverted = inverted; }
    bool isInverted() const { return m_inverted; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void onEnter() override;
    void onExit() override;

protected:
    ClippingNode() = default;

private:
    void visitMasked(Renderer& renderer, const AffineTransform& transform);

    Node* m_stencil = nullptr;
    float m_alphaThreshold = 1.0f;
    bool m_inverted = false;
};

}  // namespace engine
