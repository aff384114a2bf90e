#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"

#include <memory>
#include <vector>

namespace engine {

class TextureHandle;

/// Draws in design points onto the current target with SDL's renderer: the frame, or a
/// render target between pushTarget() and popTarget(). World point (x, y) lands on target
/// pixel ((x - originX) × scaleX, height - (y - originY) × scaleY): y goes up. Main thread.
///
/// Implements: textured quads (source rectangle, tint and opacity, mirroring), filled
/// rectangles, nested scissor clips, render targets, reading the target's pixels back. A
/// picture drawn at the size it holds (to within a pixel) is copied pixel for pixel, an
/// opaque one without blending; a picture shown larger or smaller at a steady size is drawn
/// from a copy resampled once (TextureHandle), since resampling every frame is most of a
/// software frame and a filtered read of every pixel on a GPU.
/// Does not: rotate or shear (the engine's transforms have neither), draw lines or
/// arbitrary geometry, or batch quads.
///
/// Drawing at another size than the frame's (say straight at a window's drawable size)
/// is a matter of the Target's scale and origin: nodes draw in points whatever the target.
class Renderer {
public:
    /// Where drawing goes and how points map onto it.
    struct Target {
        /// A render target (TextureHandle::createRenderTarget()); null: the frame.
        TextureHandle* texture = nullptr;
        int pixelsWide = 0;
        int pixelsHigh = 0;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float originX = 0.0f;
        float originY = 0.0f;
        /// The frame only: where its pixels start in the renderer's output (a window's
        /// letterbox); drawing stays inside pixelsWide × pixelsHigh from there.
        int viewportX = 0;
        int viewportY = 0;
    };

    /// Its SDL side, the backend's own (engine/sdl/internal/RendererImpl.h): a window makes
    /// a renderer through it, and the backend's other parts draw with it.
    struct Impl;

    ~Renderer();

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// True when the renderer draws in software (headless, or no GPU driver).
    bool isSoftware() const { return m_software; }
    /// A number unique to this renderer's life (an address can be reused by a later one).
    unsigned int getGeneration() const { return m_generation; }

    /// Makes `target` the bottom target (the frame); clears the target stack. Called once
    /// at the start of every frame.
    void setFrameTarget(const Target& target);
    /// The frames begun so far (setFrameTarget() calls).
    unsigned int getFramesBegun() const { return m_framesBegun; }
    /// Draws into `target` until popTarget().
    void pushTarget(const Target& target);
    void popTarget();
    const Target& getTarget() const;

    /// Fills the whole target with `color` (clip ignored). The fill waits for the next
    /// thing done with the target, and is left out when that is an opaque picture drawn over
    /// all of it: a full-screen sky would paint every cleared pixel again.
    void clear(const Color4B& color);
    /// Does a clear still waiting (before the target is shown or read from outside).
    void flushClear();
    /// Draws the `sourcePixels` of `texture` over `localRect` (node points) placed by
    /// `transform`, tinted by `tint` (its alpha is the opacity). Null draws nothing.
    void drawTexture(TextureHandle* texture, const Rect& sourcePixels, const Rect& localRect,
                     const AffineTransform& transform, const Color4B& tint, bool flipX = false,
                     bool flipY = false);
    /// Fills `localRect` placed by `transform` with `color` (blended by its alpha).
    void fillRect(const Rect& localRect, const AffineTransform& transform, const Color4B& color);

    /// Limits drawing to world rectangle `rect` (intersected with any clip in force).
    void pushClipRect(const Rect& worldRect);
    void popClipRect();

    /// Pixels of the current target, RGBA8888 rows top to bottom; false on failure.
    [[nodiscard]] bool readPixels(std::vector<unsigned char>& rgba, int& width, int& height) const;

    /// World point to target pixel.
    void worldToPixel(float x, float y, float& px, float& py) const;

    /// Quads drawn since resetStats().
    unsigned int getDrawCount() const { return m_drawCount; }
    /// Clears left out since resetStats(), an opaque picture covering the whole target.
    unsigned int getClearsSkipped() const { return m_clearsSkipped; }
    void resetStats() {
        m_drawCount = 0;
        m_clearsSkipped = 0;
    }

private:
    explicit Renderer(std::unique_ptr<Impl> impl);

    struct Clip {
        bool enabled = false;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };

    void applyTarget();
    void applyClip();
    /// The whole pixel a rectangle starting at `coordinate` starts on, as the renderer
    /// fills it.
    float snapToPixel(float coordinate) const;
    /// How many whole pixels a rectangle from `start`, `length` long, covers as the renderer
    /// fills it.
    int coveredPixels(float start, float length) const;

    std::unique_ptr<Impl> m_impl;
    unsigned int m_generation = 0;
    std::vector<Target> m_targets;
    std::vector<std::vector<Clip>> m_clips;
    unsigned int m_drawCount = 0;
    unsigned int m_framesBegun = 0;
    bool m_software = false;
    /// A clear() not yet done, and its colour.
    bool m_clearPending = false;
    Color4B m_clearColor;
    /// Clears left out because an opaque picture covered the whole target.
    unsigned int m_clearsSkipped = 0;
};

}  // namespace engine
