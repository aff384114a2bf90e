#pragma once

#include "engine/sdl/Renderer.h"

#include <SDL.h>

#include <memory>

namespace engine {

/// A Renderer's SDL side: the SDL renderer it draws with and the frame's texture, and what
/// the backend's other parts do with them (the window makes a renderer, a texture uploads
/// itself and resamples its steady copy). Inside the backend only.
struct Renderer::Impl {
    SDL_Renderer* renderer = nullptr;
    /// The frame, when it is drawn into a texture of its own; null: the renderer's output.
    SDL_Texture* frameTexture = nullptr;

    /// The renderer of a Window: draws with `renderer`; the frame is `frameTexture`, or the
    /// renderer's own output when that is null.
    static std::unique_ptr<Renderer> make(SDL_Renderer* renderer, SDL_Texture* frameTexture);
    /// The SDL renderer `renderer` draws with.
    static SDL_Renderer* sdlRendererOf(const Renderer& renderer) {
        return renderer.m_impl->renderer;
    }
    /// True while `renderer` is the live renderer of generation `generation`.
    static bool isAlive(SDL_Renderer* renderer, unsigned int generation);
    /// The generation of live `renderer`, or 0.
    static unsigned int generationOf(SDL_Renderer* renderer);
    /// A render target of `wide` × `high` holding `source` of `pixels` scaled to fill it (a
    /// picture's steady copy); null when the renderer has no targets or it fails. The
    /// current target, viewport and clip are put back.
    static SDL_Texture* resampleOnce(Renderer& renderer, SDL_Texture* pixels,
                                     const SDL_Rect& source, int wide, int high, bool smooth);
    /// True when `onScreen` (pixels of the current viewport) covers all of the target's
    /// output with no clip in force: nothing of a clear before it would be seen.
    static bool coversWholeTarget(const Renderer& renderer, const SDL_FRect& onScreen);
    /// Draws `source` of `texture` over `destination`; `pixelForPixel` when the two are of
    /// one size on whole pixels (no filter needed), else filtered as `smooth` says.
    static void copy(Renderer& renderer, SDL_Texture* texture, const SDL_Rect& source,
                     const SDL_FRect& destination, const Color4B& tint, bool blend, bool flipX,
                     bool flipY, bool pixelForPixel, bool smooth);
};

}  // namespace engine
