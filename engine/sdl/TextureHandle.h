#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Renderer;

/// How a picture is held (a settings struct with defaults).
struct PictureFit {
    /// The size it measures, in pixels; 0: the pixels it has.
    int measuresWide = 0;
    int measuresHigh = 0;
    /// The most pixels to hold per measured pixel: a picture with more is shrunk to that.
    /// 0, or more than the picture has: keep every pixel.
    float heldPerMeasured = 0.0f;
    /// The part of the picture its pixels show, in measured pixels (a picture held only
    /// where it can be seen); 0 wide or high: all of it.
    float partLeft = 0.0f;
    float partTop = 0.0f;
    float partWide = 0.0f;
    float partHigh = 0.0f;
};

/// Where a picture's pixels can be had again (its file decoded once more): RGBA8888 into
/// `rgba`, `pixelsWide` × `pixelsHigh`; false when they cannot.
using PixelSource =
    std::function<bool(std::vector<unsigned char>& rgba, int& pixelsWide, int& pixelsHigh)>;

/// The backend's side of a texture: pixels a Renderer can draw. Two kinds:
/// - a picture goes to a renderer on its first draw there, so it can be made before any
///   window exists and survives a new window. Pixels made in memory (text, copied pixels)
///   stay in memory; a picture with a PixelSource (a file) gives its pixels to the renderer
///   alone once uploaded and has them again from the source should another renderer need
///   them, so a large picture is held once;
/// - a renderer texture (a render target, or pixels uploaded once) lives in the one
///   renderer that made it and is gone with it.
///
/// A picture measures a size in pixels (what the layers above see: a texture of N pixels
/// measures N / content scale points) and holds pixels of its own, often fewer: a picture
/// file drawn at a lower scale than the one it measures in, or one shrunk to the largest
/// size it can be shown at (fit()). The renderer maps the measured pixels of a draw onto
/// the held ones.
///
/// Implements: pictures from RGBA8888 pixels (decoded files among them, read again through
/// a PixelSource when a new renderer needs them) and from rendered text (FontCache); holding them
/// at fewer pixels than they measure, shrunk once with an area filter; holding only a part of
/// what a picture measures (PictureFit), the renderer cutting a draw to it; telling opaque pictures
/// (drawn without blending); render targets; one-off uploads; smooth (linear) or pixelated
/// (nearest) scaling; a copy resampled once by the renderer to a steady size (see
/// Renderer::drawTexture()).
/// Does not: read picture files (every picture is decoded by Image, whose guard looks at
/// it first, and handed over as pixels); keep a renderer texture's pixels when its renderer goes;
/// grow a picture beyond its own pixels; other pixel formats; mipmaps. Main thread only.
class TextureHandle {
public:
    /// A picture holding a copy of `rgba` (RGBA8888, rows top to bottom); null when the
    /// pixels are missing or cannot be held.
    static std::unique_ptr<TextureHandle> fromRgba(const unsigned char* rgba, int pixelsWide,
                                                   int pixelsHigh);
    /// A picture made from decoded pixels `rgba` (RGBA8888, `pixelsWide` × `pixelsHigh`),
    /// taken whole and turned into the drawing format where they lie, held as `fit` says.
    /// Given a `source`, its pixels go to the renderer alone once uploaded and are had from
    /// `source` again should another renderer need them; without one they stay in memory.
    /// Null when the pixels are missing or cannot be held.
    static std::unique_ptr<TextureHandle> fromDecoded(std::vector<unsigned char>&& rgba,
                                                      int pixelsWide, int pixelsHigh,
                                                      const PictureFit& fit = {},
                                                      PixelSource source = {});
    /// Whether a render target keeps an alpha channel.
    enum class TargetAlpha { Kept, None };
    /// A render target of `renderer` (transparent blending on, smooth scaling); null (logged)
    /// on failure. Without alpha (a target always filled, such as a cross-fade's), a software
    /// renderer lays it over at an opacity with its fast blend, which is many times cheaper
    /// per pixel than one for pictures with alpha of their own.
    static std::unique_ptr<TextureHandle> createRenderTarget(Renderer& renderer, int pixelsWide,
                                                             int pixelsHigh,
                                                             TargetAlpha alpha = TargetAlpha::Kept);
    /// `rgba` uploaded to `renderer` once, with no copy kept in memory; null on failure.
    static std::unique_ptr<TextureHandle> uploadRgba(Renderer& renderer, const unsigned char* rgba,
                                                     int pixelsWide, int pixelsHigh);

    /// Its SDL side, the backend's own (engine/sdl/internal/TextureHandleImpl.h): the pixels
    /// in memory, the renderer's textures, and the byte order pictures are held in, which
    /// the window sets for the renderer it makes.
    struct Impl;

    ~TextureHandle();
    TextureHandle(const TextureHandle&) = delete;
    TextureHandle& operator=(const TextureHandle&) = delete;

    /// The size it measures, in pixels.
    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    /// The pixels it holds (a renderer texture holds what it measures).
    int getHeldWide() const { return m_heldWide; }
    int getHeldHigh() const { return m_heldHigh; }
    /// The part of what it measures that its pixels show, in measured pixels: all of it
    /// but for a picture made with a part (PictureFit); the rest is never drawn.
    struct Part {
        float left = 0.0f;
        float top = 0.0f;
        float wide = 0.0f;
        float high = 0.0f;
    };
    Part getHeldPart() const;
    bool holdsPartOnly() const { return m_fit.partWide > 0.0f && m_fit.partHigh > 0.0f; }
    /// A picture still in memory: measures and holds as `fit` says, its pixels shrunk once
    /// with an area filter when it holds more than that. Nothing for a renderer texture.
    void fit(const PictureFit& fit);
    /// The pixels a picture of `wide` × `high` pixels holds as `fit` says: what fit()
    /// shrinks it to. Any thread.
    struct HeldSize {
        int wide = 0;
        int high = 0;
    };
    static HeldSize heldSizeFor(const PictureFit& fit, int wide, int high);
    /// True for a picture whose every held pixel is opaque (drawn without blending when its
    /// tint is opaque too).
    bool isOpaque() const { return m_opaque; }
    /// True for a renderer texture (a render target or an upload), false for a picture.
    bool isRendererTexture() const { return m_rendererTexture; }
    /// True while its pixels are in memory (a picture not yet drawn, or one made in memory).
    bool holdsPixelsInMemory() const;
    /// True when `renderer` can draw it (or draw into it): always for a picture, and for a
    /// renderer texture while `renderer` is the live renderer that made it.
    bool isAvailableTo(const Renderer& renderer);

    /// Hands a picture's pixels to `renderer` now instead of at its first draw there (a
    /// picture with a PixelSource lets its pixels in memory go). False when it cannot be.
    bool uploadTo(Renderer& renderer);

    /// Smooth (linear) or pixelated (nearest) scaling; smooth by default.
    void setSmooth(bool smooth);
    bool isSmooth() const { return m_smooth; }
    /// The name log lines give it (a picture's path); empty by default.
    void setName(const std::string& name) { m_name = name; }

private:
    TextureHandle();
    /// Takes `rgba` as the pixels to draw, turned into the drawing format where they lie;
    /// false (and nothing held) when they cannot be held.
    bool holdDecoded(std::vector<unsigned char>&& rgba, int pixelsWide, int pixelsHigh);
    /// Has the pixels again from the source, held as before; false (logged once) on failure.
    bool reload();

    void releaseTexture();
    void releaseSteadyCopy();
    void releasePixels();
    void noteOpacity();

    std::unique_ptr<Impl> m_impl;
    bool m_rendererTexture = false;
    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    int m_heldWide = 0;
    int m_heldHigh = 0;
    bool m_smooth = true;
    bool m_opaque = false;
    /// Where the pixels can be had again, and how they were held.
    PixelSource m_source;
    PictureFit m_fit;
    bool m_reloadFailed = false;
    std::string m_name;
};

}  // namespace engine
