#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"

#include <vector>

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture2D;

/// Draws in design points onto the current target with SDL_Renderer: the frame, or a
/// render texture between pushTarget() and popTarget(). World point (x, y) lands on target
/// pixel ((x - originX) × scaleX, height - (y - originY) × scaleY): y goes up. Main thread.
class Renderer {
public:
    /// Where drawing goes and how points map onto it.
    struct Target {
        SDL_Texture* texture = nullptr;  // null: the renderer's own output
        int pixelsWide = 0;
        int pixelsHigh = 0;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float originX = 0.0f;
        float originY = 0.0f;
    };

    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* getSdlRenderer() const { return m_renderer; }
    /// True when the renderer draws in software (headless, or no GPU driver).
    bool isSoftware() const { return m_software; }
    /// A number unique to this renderer's life (an address can be reused by a later one).
    unsigned int getGeneration() const { return m_generation; }
    /// True while `renderer` is the live renderer of generation `generation`.
    static bool isAlive(SDL_Renderer* renderer, unsigned int generation);
    /// The generation of live `renderer`, or 0.
    static unsigned int generationOf(SDL_Renderer* renderer);

    /// Makes `target` the bottom target (the frame); clears the target stack.
    void setFrameTarget(const Target& target);
    /// Draws into `target` until popTarget().
    void pushTarget(const Target& target);
    void popTarget();
    const Target& getTarget() const;

    /// A texture the renderer can draw into (RGBA8888, blending on); null on failure.
    SDL_Texture* createTargetTexture(int pixelsWide, int pixelsHigh);

    /// Fills the whole target with `color` (clip ignored).
    void clear(const Color4B& color);
    /// Draws the `source` pixels of `texture` over `localRect` (node points) placed by
    /// `transform`, tinted by `tint` (its alpha is the opacity).
    void drawTexture(Texture2D* texture, const Rect& sourcePixels, const Rect& localRect,
                     const AffineTransform& transform, const Color4B& tint, bool flipX = false,
                     bool flipY = false);
    /// The same for a raw renderer texture (render targets).
    void drawSdlTexture(SDL_Texture* texture, const Rect& sourcePixels, const Rect& localRect,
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
    void resetStats() { m_drawCount = 0; }

private:
    struct Clip {
        bool enabled = false;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };
    void applyTarget();
    void applyClip();
    void copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& destination,
              const Color4B& tint, bool flipX, bool flipY);

    SDL_Renderer* m_renderer = nullptr;
    unsigned int m_generation = 0;
    std::vector<Target> m_targets;
    std::vector<std::vector<Clip>> m_clips;
    unsigned int m_drawCount = 0;
    bool m_software = false;
};

}  // namespace engine
