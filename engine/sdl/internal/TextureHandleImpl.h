#pragma once

#include "engine/sdl/TextureHandle.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace engine {

/// A TextureHandle's SDL side: its pixels in memory, the texture its renderer holds, the
/// steady copy, and what the backend's other parts do with them (the renderer draws a
/// handle, the font cache makes one of a surface, the window sets the byte order pictures
/// are held in). Inside the backend only.
struct TextureHandle::Impl {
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

    /// The pixels to draw from while in memory, and the bytes they lie in when the handle
    /// took them whole (decoded pixels).
    SDL_Surface* surface = nullptr;
    std::vector<unsigned char> takenPixels;
    SDL_Texture* texture = nullptr;
    SDL_Renderer* textureOwner = nullptr;
    unsigned int ownerGeneration = 0;
    SDL_Texture* steadyCopy = nullptr;
    SDL_Renderer* steadyOwner = nullptr;
    unsigned int steadyGeneration = 0;
    ScaleKey steadyKey;
    ScaleKey lastScaleRequest;
    unsigned int lastScaleFrame = 0;
    bool steadyFailed = false;

    /// A picture holding a copy of `surface` (any format) in the drawing format.
    static std::unique_ptr<TextureHandle> fromSurface(SDL_Surface* surface);
    /// A renderer texture of `renderer` taking ownership of `texture`.
    static std::unique_ptr<TextureHandle> adoptTexture(const Renderer& renderer,
                                                       SDL_Texture* texture, int pixelsWide,
                                                       int pixelsHigh);
    /// The texture to draw `handle` with on `renderer`, uploaded on first use (null when
    /// none can be).
    static SDL_Texture* textureFor(TextureHandle& handle, SDL_Renderer* renderer);
    /// The held pixels `source` of `handle` drawn `pixelsWide` × `pixelsHigh`, resampled once
    /// by `renderer`, made when the same size is asked for in two frames in a row (a steady
    /// scale); null before that or when it cannot be made.
    static SDL_Texture* steadyCopyFor(TextureHandle& handle, Renderer& renderer,
                                      const SDL_Rect& source, int pixelsWide, int pixelsHigh);

    /// The byte order for pictures a renderer that says `renderer` of itself draws without
    /// converting them: SDL_PIXELFORMAT_RGBA32 (R, G, B, A bytes, as OpenGL takes them) or
    /// SDL_PIXELFORMAT_BGRA32 (the software renderer's, and any that says nothing).
    static Uint32 heldFormatFor(const SDL_RendererInfo& renderer);
    /// Pictures made from now on are held in `format`, SDL_PIXELFORMAT_RGBA32 or
    /// SDL_PIXELFORMAT_BGRA32 (the default); anything else is refused (logged). The window
    /// sets it for the renderer it makes, the last one made being the one that draws. A
    /// picture held in the other order is still drawn right, converted on upload.
    static void setHeldFormat(Uint32 format);
    /// The byte order pictures are held in now.
    static Uint32 getHeldFormat();
};

}  // namespace engine
