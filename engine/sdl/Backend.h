#pragma once

/// The SDL2 backend: the one place the engine calls SDL2, SDL2_image, SDL2_ttf and
/// SDL2_mixer. The rest of the engine speaks the backend's own small types, and the backend
/// depends on nothing above engine/base. Each header says what it implements and what not:
///
///   Window.h        a window (or, headless, an offscreen surface) and its events
///   Renderer.h      drawing quads, fills and clips onto the frame or a render target
///   TextureHandle.h pixels a renderer draws: pictures, render targets, uploads
///   ImageCodec.h    PNG and JPEG files in and out
///   FontCache.h     TrueType fonts and text drawn with them
///   MixerDevice.h   the audio device, sound effects and music
///   Platform.h      the high-resolution clock, sleeping, the system's URL opener
///
/// Main thread only, like SDL's video and renderer calls.

namespace engine {

/// What the backend's last failed call said (SDL's error text); never null.
const char* backendError();

}  // namespace engine
