#pragma once

#include "engine/scene/Scene.h"

namespace engine {

/// A scene that shows the change from the running scene to a new one over a duration.
/// The new scene enters when the transition starts; the old one exits when it ends; then
/// the new scene becomes the running scene. Touches are ignored while it runs.
class TransitionScene : public Scene {
public:
    ~TransitionScene() override;

    bool initWithDuration(float duration, Scene* scene);

    Scene* getInScene() const { return m_inScene; }
    Scene* getOutScene() const { return m_outScene; }
    float getDuration() const { return m_duration; }
    /// Progress from 0 (old scene only) to 1 (new scene only).
    float getProgress() const;

    /// The scene being replaced (retained); the Director sets it when the transition starts.
    void setOutScene(Scene* scene);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    TransitionScene() = default;

    /// Ends the transition (called by its timer).
    void finish();

    Scene* m_inScene = nullptr;
    Scene* m_outScene = nullptr;
    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
    bool m_finished = false;
};

}  // namespace engine
