#pragma once

/// The SDL2 backend: the one place the tree calls SDL2, SDL2_image, SDL2_ttf and SDL2_mixer.
/// Its public headers name no SDL type and include no SDL header: each class keeps its SDL
/// side in an Impl of its own (engine/sdl/internal/), and the rest of the engine speaks the
/// backend's own small types and engine/base's. It depends on nothing above engine/image.
/// Each header says what it implements and what not:
///
///   Window.h        a window (or, headless, an offscreen surface), its keys, touches and
///                   window events, its icon
///   Renderer.h      drawing quads, fills and clips onto the frame or a render target
///   TextureHandle.h pixels a renderer draws: pictures, render targets, uploads
///   ImageCodec.h    PNG and JPEG files in and out
///   FontCache.h     TrueType fonts and text drawn with them
///   MixerDevice.h   the audio device, sound effects and music
///   Platform.h      the high-resolution clock, sleeping, the system's URL opener
///   DisplayQuery.h  the displays' usable areas and pixel ratios, the frame that fits them
///   SharedObject.h  shared libraries opened when first needed (libcurl, SDL2_mixer,
///                   SDL2_image)
///   Backend.h       this list, and the last error
///
/// Its private parts, for its own files and tests only: the Impl of each class above
/// (internal/RendererImpl.h, internal/TextureHandleImpl.h), the key and button mapping
/// (internal/KeyMapping.h), the game controllers (internal/GameControllers.h), the libraries
/// opened at run time (internal/MixerLibrary.h, internal/ImageLibrary.h) and the compose
/// table SDL's video starts without (internal/ComposeTableSkip.h).
///
/// Main thread only, like SDL's video and renderer calls.

namespace engine {

/// What the backend's last failed call said (SDL's error text); never null.
const char* backendError();

}  // namespace engine
