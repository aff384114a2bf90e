#pragma once

#include <memory>
#include <string>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Renderer;

/// The backend's side of a texture: pixels a Renderer can draw. Two kinds:
/// - a picture keeps its pixels in memory (32-bit ARGB, the renderers' own format) and
///   goes to a renderer on its first draw there, so it can be made before any window
///   exists and survives a new window;
/// - a renderer texture (a render target, or pixels uploaded once) lives in the one
///   renderer that made it and is gone with it.
///
/// Implements: pictures from RGBA8888 pixels and from rendered text (FontCache); render
/// targets; one-off uploads; smooth (linear) or pixelated (nearest) scaling; for software
/// drawing, a copy resampled once to a steady smaller size (see Renderer::drawTexture()).
/// Does not: read picture files (every picture is decoded by Image, whose guard looks at
/// it first, and handed over as pixels); keep a renderer texture's pixels when its renderer
/// goes; shrink pictures at load (TextureCache::addImage() is where that belongs); other
/// pixel formats; mipmaps. Main thread only.
class TextureHandle {
public:
    /// A picture holding a copy of `rgba` (RGBA8888, rows top to bottom); null when the
    /// pixels are missing or cannot be held.
    static std::unique_ptr<TextureHandle> fromRgba(const unsigned char* rgba, int pixelsWide,
                                                   int pixelsHigh);
    /// A render target of `renderer` (transparent blending on, smooth scaling); null (logged)
    /// on failure.
    static std::unique_ptr<TextureHandle> createRenderTarget(Renderer& renderer, int pixelsWide,
                                                             int pixelsHigh);
    /// `rgba` uploaded to `renderer` once, with no copy kept in memory; null on failure.
    static std::unique_ptr<TextureHandle> uploadRgba(Renderer& renderer, const unsigned char* rgba,
                                                     int pixelsWide, int pixelsHigh);

    ~TextureHandle();
    TextureHandle(const TextureHandle&) = delete;
    TextureHandle& operator=(const TextureHandle&) = delete;

    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    /// True for a renderer texture (a render target or an upload), false for a picture.
    bool isRendererTexture() const { return m_surface == nullptr; }
    /// True when `renderer` can draw it (or draw into it): always for a picture, and for a
    /// renderer texture while `renderer` is the live renderer that made it.
    bool isAvailableTo(const Renderer& renderer);

    /// Smooth (linear) or pixelated (nearest) scaling; smooth by default.
    void setSmooth(bool smooth);
    bool isSmooth() const { return m_smooth; }
    /// The name log lines give it (a picture's path); empty by default.
    void setName(const std::string& name) { m_name = name; }

private:
    friend class FontCache;
    friend class Renderer;

    TextureHandle() = default;
    /// A picture holding a copy of `surface` (any format) in the drawing format.
    static std::unique_ptr<TextureHandle> fromSurface(SDL_Surface* surface);
    /// A renderer texture of `renderer` taking ownership of `texture`.
    static std::unique_ptr<TextureHandle> adoptTexture(const Renderer& renderer,
                                                       SDL_Texture* texture, int pixelsWide,
                                                       int pixelsHigh);

    /// The texture to draw with on `renderer`, uploaded on first use (null when none can be).
    SDL_Texture* textureFor(SDL_Renderer* renderer);
    /// The pixels of `source` resampled once to `pixelsWide` × `pixelsHigh` for `renderer`,
    /// made on the second request in a row for the same size (a steady scale); null before
    /// that, for a renderer texture, or when it cannot be made.
    SDL_Texture* scaledTextureFor(SDL_Renderer* renderer, const SDL_Rect& source, int pixelsWide,
                                  int pixelsHigh);
    void releaseTexture();
    void releaseScaledCopy();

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

    SDL_Surface* m_surface = nullptr;
    SDL_Texture* m_texture = nullptr;
    SDL_Renderer* m_textureOwner = nullptr;
    unsigned int m_ownerGeneration = 0;
    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    bool m_smooth = true;
    SDL_Texture* m_scaledTexture = nullptr;
    SDL_Renderer* m_scaledOwner = nullptr;
    unsigned int m_scaledGeneration = 0;
    ScaleKey m_scaledKey;
    ScaleKey m_lastScaleRequest;
    bool m_scaleFailed = false;
    std::string m_name;
};

}  // namespace engine
