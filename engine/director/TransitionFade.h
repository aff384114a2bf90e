#pragma once

#include "engine/director/TransitionScene.h"

namespace engine {

class Texture2D;

/// A cross-fade: the old scene fades out while the new one fades in, over `duration`
/// seconds. The old scene is drawn as it is, the new one into a texture laid over it.
class TransitionFade : public TransitionScene {
public:
    /// Null for a null scene; a duration of 0 or less changes at the next frame.
    static TransitionFade* create(float duration, Scene* scene);

    ~TransitionFade() override;

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    TransitionFade() = default;

private:
    Texture2D* m_inTexture = nullptr;
};

}  // namespace engine
