#pragma once

#include "engine/action/Action.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Sprite.h"

#include <string>

/// A cloud that drifts left at cloudSpeed and re-enters from two visible widths to the
/// right, for ever. Its index picks its picture and its base position.
class CloudSprite : public engine::Sprite {
public:
    /// A cloud for `index` (0 and up), autoreleased, placed at its starting position.
    static CloudSprite* create(int index);
    /// The picture of cloud `index`: three pictures, taken in turn.
    static std::string pictureOf(int index);

    ~CloudSprite() override;
    using engine::Sprite::setPosition;
    /// Passes through to the sprite's setter.
    void setPosition(float x, float y) override;

    /// Stores the index, loads "cloud_<index mod 3 + 1>.png" and prepares. Returns true.
    virtual bool initWithIndex(int index);

    /// Puts the cloud at its starting position and times its first move.
    void prepare();
    /// The starting position: the base position of index mod 3, index / 3 widths right.
    engine::Vec2 beginPos();
    /// Where the cloud re-enters after leaving the screen: two visible widths to the right.
    engine::Vec2 startPos();
    /// Starts drifting.
    void active();

    /// Seconds of the next leftward move.
    float getMoveDuration() const { return m_moveDuration; }

protected:
    CloudSprite() = default;

private:
    int m_index = 0;
    float m_moveDuration = 0;
    engine::Action* m_moveAction = nullptr;
};
