#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Texture2D.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Sprite;

/// An offscreen picture that node trees can be drawn into, then shown as a sprite or saved.
///
///     auto* capture = RenderTexture::create(size.width, size.height);
///     capture->begin();
///     scene->visit();
///     capture->end();
///     capture->saveToFile("shot.png");
///
/// Sizes are design points; the pixels are points × the view's scale, so capturing the
/// visible size gives a picture of the frame's size. Needs a view (Director::setView).
class RenderTexture : public Node {
public:
    using SaveCallback = std::function<void(RenderTexture* texture, const std::string& path)>;

    /// A transparent `width` × `height` target; null without a view or with a size of zero.
    static RenderTexture* create(int width, int height,
                                 Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888);

    ~RenderTexture() override;

    [[nodiscard]] bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format);

    /// Directs drawing into this texture until end(). Pairs must not nest on one texture.
    void begin();
    /// Clears to (r, g, b, a) (0 to 1 each), then begin().
    void beginWithClear(float r, float g, float b, float a);
    /// Directs drawing back to where it went before begin().
    void end();
    /// Clears the pixels to (r, g, b, a), 0 to 1 each.
    void clear(float r, float g, float b, float a);

    /// Saves the pixels to `fileName`, relative to the writable path (an absolute path is
    /// refused, as is ".." or an extension other than .png, .jpg, .jpeg). `isRGBA` false
    /// drops alpha (always dropped for JPEG). The file is written after the next drawn
    /// frame; `callback` then runs with the full path (empty when writing failed). Returns
    /// false, and writes nothing, when the name is refused.
    [[nodiscard]] bool saveToFile(const std::string& fileName, bool isRGBA = true,
                                  SaveCallback callback = nullptr);

    /// The pixels as they stand, RGBA rows from the top; false when they are gone (the view
    /// they were drawn for went).
    [[nodiscard]] bool readPixels(std::vector<unsigned char>& rgba, int& width, int& height) const;

    /// Writes the pixels to full path `path` at once (PNG or JPEG by extension).
    [[nodiscard]] bool saveToFileNow(const std::string& path, bool isRGBA = true) const;

    /// A sprite showing the texture (a child of this node, drawn when it is visited).
    Sprite* getSprite() const { return m_sprite; }
    Texture2D* getTexture() const { return m_texture; }

protected:
    RenderTexture() = default;

private:
    Texture2D* m_texture = nullptr;
    Sprite* m_sprite = nullptr;
    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    float m_pixelScale = 1.0f;
    bool m_begun = false;
};

}  // namespace engine
