#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Texture2D;

/// A textured quad: a picture, or part of one, tinted by the node's colour and opacity.
/// Anchor (0.5, 0.5). Without a texture it is a rectangle of the texture rectangle's size
/// filled with its colour (white unless tinted).
class Sprite : public Node {
public:
    /// A sprite of picture `filename` (through the search paths); null if it cannot load.
    static Sprite* create(const std::string& filename);
    /// An untextured sprite (set a texture rectangle to give it a size).
    static Sprite* create();
    /// A sprite of the whole `texture`; null for a null texture.
    static Sprite* createWithTexture(Texture2D* texture);
    /// A sprite of part `rect` (design points, origin top-left of the picture) of `texture`.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    ~Sprite() override;

    /// Untextured initialiser.
    bool init() override;
    /// Loads `filename` through the TextureCache; false if it cannot load.
    virtual bool initWithFile(const std::string& filename);
    /// The whole `texture`; false for null.
    virtual bool initWithTexture(Texture2D* texture);
    /// Part `rect` of `texture` (design points, origin the picture's top-left corner).
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);

    /// Replaces the texture and shows all of it; null makes the sprite untextured.
    virtual void setTexture(Texture2D* texture);
    /// Loads `filename` and shows it; false (sprite unchanged) if it cannot load.
    bool setTexture(const std::string& filename);
    Texture2D* getTexture() const { return m_texture; }

    /// The part of the texture shown, in design points (origin top-left of the picture);
    /// it also becomes the content size. For an untextured sprite, only its size counts.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_textureRect; }

    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedY() const { return m_flippedY; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Sprite() = default;

private:
    Texture2D* m_texture = nullptr;
    Rect m_textureRect;
    bool m_flippedX = false;
    bool m_flippedY = false;
};

}  // namespace engine
