#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Size.h"

#include <string>

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Image;

/// Pixels that sprites draw. A texture of N pixels measures N / content scale factor
/// design points. The pixels stay in memory and go to the renderer on first draw, so a
/// texture can be made before the view exists. Loaders return [[nodiscard]] bool.
class Texture2D : public Ref {
public:
    enum class PixelFormat { RGBA8888 };

    Texture2D();
    ~Texture2D() override;

    /// Takes a copy of the image's pixels. False for an empty image.
    [[nodiscard]] bool initWithImage(Image* image);
    /// Takes a copy of any SDL surface (converted to RGBA8888). False for null.
    [[nodiscard]] bool initWithSurface(SDL_Surface* surface);
    /// Takes a copy of raw RGBA8888 pixels, rows top to bottom.
    [[nodiscard]] bool initWithData(const unsigned char* rgba, int pixelsWide, int pixelsHigh);
    /// Wraps a render-target texture made by the renderer (RenderTexture); takes ownership.
    [[nodiscard]] bool initWithRenderTarget(SDL_Texture* texture, int pixelsWide, int pixelsHigh);

    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    /// Size in design points: pixels / content scale factor at the time of the call, or
    /// the size given to setContentSizeInPoints().
    Size getContentSize() const;
    /// Fixes the size in points (render targets measure by the view's scale instead).
    void setContentSizeInPoints(const Size& size) { m_pointSize = size; }
    /// The full path this texture was loaded from (empty if none).
    const std::string& getPath() const { return m_path; }
    void setPath(const std::string& path) { m_path = path; }

    /// Smooth (linear) or pixelated (nearest) scaling; smooth by default.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    /// The renderer's texture, uploaded on first use (null when it cannot be made).
    SDL_Texture* getSdlTexture(SDL_Renderer* renderer);
    /// The pixels in memory (null for a render target).
    SDL_Surface* getSurface() const { return m_surface; }

    /// The pixels of `source` (texture pixels) resampled once to `pixelsWide` × `pixelsHigh`
    /// for `renderer`, so a software renderer can copy them 1:1 instead of scaling every
    /// frame. Made on the second request in a row for the same size (a steady scale); null
    /// before that, for a render target, or when it cannot be made.
    SDL_Texture* getScaledSdlTexture(SDL_Renderer* renderer, const SDL_Rect& source, int pixelsWide,
                                     int pixelsHigh);

private:
    /// A source rectangle and the pixel size it is drawn at.
    struct ScaleKey {
        int sourceX = 0;
        int sourceY = 0;
        int sourceW = 0;
        int sourceH = 0;
        int pixelsWide = 0;
        int pixelsHigh = 0;
        bool operator==(const ScaleKey& other) const;
    };

    void releaseSdlTexture();
    void releaseScaledCopy();

    SDL_Surface* m_surface = nullptr;
    SDL_Texture* m_texture = nullptr;
    SDL_Renderer* m_textureOwner = nullptr;
    unsigned int m_ownerGeneration = 0;
    Size m_pointSize;
    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    bool m_antiAlias = true;
    bool m_renderTarget = false;
    std::string m_path;
    SDL_Texture* m_scaledTexture = nullptr;
    SDL_Renderer* m_scaledOwner = nullptr;
    unsigned int m_scaledGeneration = 0;
    ScaleKey m_scaledKey;
    ScaleKey m_lastScaleRequest;
    bool m_scaleFailed = false;
};

}  // namespace engine
