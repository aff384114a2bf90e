/*
 * Opens one SDL drawing surface, either a desktop window or an offscreen surface, shows frames on
 * it and turns SDL's events into engine touches and keys. Opening takes one of two paths that fill
 * the implementation struct with SDL objects, and the engine's renderer is then built over them. A
 * null SDL window marks a headless run wherever the methods branch. The letterbox box ties output
 * to input: frames are placed by it and pointer positions are mapped back through it, so it has to
 * be recomputed when the drawable's size changes. Each frame is begun, drawn and ended, with
 * events polled between frames.
 */
#include "engine/sdl/Window.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/base/WindowPlacement.h"
#include "engine/sdl/DisplayQuery.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/internal/ComposeTableSkip.h"
#include "engine/sdl/internal/GameControllers.h"
#include "engine/sdl/internal/KeyMapping.h"
#include "engine/sdl/internal/RendererImpl.h"
#include "engine/sdl/internal/TextureHandleImpl.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace engine {

// Holds the SDL handles as raw pointers that ~Window releases. An open that fails half way leaves
// some of them null, so each is tested before it is destroyed.
struct Window::Impl {
    SDL_Window* window = nullptr;
    // Set on the headless path alone; the headless software renderer draws into it and readFrame()
    // reads its pixels directly.
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Non-null only in a window that keeps its frame pixels. beginFrame(), present() and
    // readFrame() choose their route by this pointer.
    SDL_Texture* frameTexture = nullptr;
    // Stays null until the first windowed endFrame(), so code that uses it has to test it first.
    std::unique_ptr<GameControllers> controllers;
    /// Touch ids of the fingers down now, by SDL finger id.
    std::map<SDL_FingerID, int> fingers;
    // The box is in drawable pixels, not window points, with its corner measured from the
    // drawable's top left.
    int boxX = 0;
    int boxY = 0;
    int boxW = 0;
    int boxH = 0;
    // Drawable pixels per window point: 2.0 when a window 500 points wide has 1000 pixels across.
    float pointsToDrawable = 1.0f;
    // True from the queued TouchBegan of touch 0 to its TouchEnded or TouchCancelled, which keeps
    // those events paired.
    bool mouseDown = false;
    // Focus, minimising and hiding arrive as separate SDL events and can overlap, so each has its
    // own flag; the foreground is reported only when all three allow it.
    bool focused = true;
    bool minimised = false;
    // Not shown at all: a page in a tab behind another, or on a locked phone.
    bool hidden = false;
    // Set right after SDL's video subsystem starts, so that the destructor's quit matches one
    // successful start even when a later step of opening fails.
    bool ownsVideo = false;
    std::string placementFile;
    // Measured just before entering fullscreen, because the window's own size and position no
    // longer tell the windowed ones afterwards.
    WindowPlacement windowedPlacement;
    std::function<bool(std::vector<unsigned char>&, int&, int&)> icon;
    // Records the attempt, not its success, so a callback that gives no picture is not asked again
    // on later frames.
    bool iconTried = false;
    bool iconShown = false;

    /// The placement file's place, when it still fits one of `displays`.
    std::optional<WindowPlacement> restorablePlacement(const std::vector<Rect>& displays) const;
    WindowPlacement currentPlacement() const;

    // The handlers that need the letterbox or the touch state take the Window; the key and button
    // handlers keep no state and work from the event alone.
    static void handleWindowEvent(Window& window, const SDL_WindowEvent& event,
                                  std::vector<InputEvent>& input, WindowEvents& result);
    static void handleKey(const SDL_KeyboardEvent& event, std::vector<InputEvent>& input,
                          const KeyFilter& hostKeys);
    static void handleButton(const SDL_ControllerButtonEvent& event, std::vector<InputEvent>& input,
                             const KeyFilter& hostKeys);
    static void handleMouse(Window& window, const SDL_Event& event, std::vector<InputEvent>& input);
    static void handleFinger(Window& window, const SDL_TouchFingerEvent& event,
                             std::vector<InputEvent>& input);
};

namespace {

// The position is in frame pixels, already mapped through the letterbox by the caller.
void queueTouch(std::vector<InputEvent>& input, InputEvent::Kind phase, int touchId, float x,
                float y) {
    InputEvent event;
    event.kind = phase;
    event.touchId = touchId;
    event.x = x;
    event.y = y;
    input.push_back(event);
}

// Queues a key unless it is none or the host takes it.
void queueKey(std::vector<InputEvent>& input, KeyCode key, bool pressed, unsigned modifiers,
              const KeyFilter& hostKeys) {
    if (key == KeyCode::None) {
        return;
    }
    InputEvent event;
    event.kind = pressed ? InputEvent::Kind::KeyPressed : InputEvent::Kind::KeyReleased;
    event.key = key;
    event.modifiers = modifiers;
    // An empty filter is tested first because calling an empty std::function throws. The filter
    // sees releases as well as presses.
    if (!hostKeys || !hostKeys(event)) {
        input.push_back(event);
    }
}

// What a person can act on when no display answered: the variable that names one.
std::string displayState() {
    // DISPLAY is looked at before WAYLAND_DISPLAY, and a variable set to an empty string is passed
    // over like a missing one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = SDL_getenv(name);
        if (value != nullptr && *value != '\0') {
            return std::string("no display answers at ") + name + "=\"" + printableText(value) +
                   "\"";
        }
    }
    return "DISPLAY is unset";
}

// SDL falls back to drawing off screen when no display answers: a window nobody sees, which
// would play on unseen and never end. Only a driver asked for by name (SDL_VIDEODRIVER, as
// the tests ask for "dummy") is taken.
bool isADisplay() {
    // Needs SDL video to be started already: before that there is no current driver, which counts
    // as unseen here.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool unseen = driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
                        std::strcmp(driver, "dummy") == 0;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // An unseen driver passes only if its name equals the hint's. Running on "dummy" with the hint
    // "dummy" returns true; running on "offscreen" with no hint logs the error and returns false.
    if (!unseen || (driver != nullptr && asked != nullptr && std::strcmp(asked, driver) == 0)) {
        return true;
    }
    logError(
        "Window: no display to show a window on (%s; SDL could only draw off screen, "
        "where nobody would see it): set DISPLAY to a running X server, or pass --headless",
        displayState().c_str());
    return false;
}

// SDL's video on a real display. Its start reads no compose table: the game takes no typed
// text.
bool startVideo() {
    bool started = false;
    {
        // The inner braces end this object's life as soon as SDL_InitSubSystem() returns, so it
        // covers the start of video and nothing after it.
        const ComposeTableSkip skip;
        started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (!started) {
        logError(
            "Window: no display to show a window on (%s; SDL video cannot start: %s): set "
            "DISPLAY to a running X server, or pass --headless",
            displayState().c_str(), SDL_GetError());
    }
    return started;
}

Rect rectOf(const WindowPlacement& placement) {
    return Rect(static_cast<float>(placement.x), static_cast<float>(placement.y),
                static_cast<float>(placement.width), static_cast<float>(placement.height));
}

// A first window, centred on `display`, as large as the frame but leaving room for the
// desktop's window frame round it on `usable` (window points, `ratio` drawable pixels each).
WindowPlacement firstPlace(int display, const Rect& usable, float ratio, int frameWidth,
                           int frameHeight) {
    // The factor never exceeds 1, so a small frame is not enlarged. A 1536x2048 frame on 1440x800
    // usable points at ratio 2 gives 1.6875 across and 0.703125 down; the smaller one is taken,
    // and the window becomes 540x720 points.
    const float fit =
        std::min({1.0f, 0.9f * usable.size.width * ratio / static_cast<float>(frameWidth),
                  0.9f * usable.size.height * ratio / static_cast<float>(frameHeight)});
    WindowPlacement place;
    // These are SDL's marker values for "centre on this display", not coordinates.
    // SDL_CreateWindow() resolves them, so the real position has to be asked of the window later.
    place.x = SDL_WINDOWPOS_CENTERED_DISPLAY(display);
    place.y = SDL_WINDOWPOS_CENTERED_DISPLAY(display);
    // Dividing by the ratio turns drawable pixels into the window points SDL expects; the floor of
    // 1 keeps a very thin frame from rounding to a zero side.
    place.width = std::max(1, static_cast<int>(std::lround(frameWidth * fit / ratio)));
    place.height = std::max(1, static_cast<int>(std::lround(frameHeight * fit / ratio)));
    return place;
}

}  // namespace

Window::Window() : m_impl(std::make_unique<Impl>()) {}

// A failure on either path returns null and drops the unique_ptr, whose destructor then releases
// whatever had been made so far.
std::unique_ptr<Window> Window::open(const WindowSettings& settings) {
    const int width = settings.frameWidth;
    const int height = settings.frameHeight;
    // The lower bound keeps the later divisions by the frame's size valid. The upper bound limits
    // an RGBA copy of the frame to 16384 * 16384 * 4 bytes, which is 1 GiB.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        logError("Window: frame size %dx%d is out of range (1 to 16384 pixels a side)", width,
                 height);
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    window->m_frameWidth = width;
    window->m_frameHeight = height;
    window->m_headless = settings.headless;
    // Headless needs no separate frame texture, since its surface already has the frame's own
    // pixel size.
    window->m_keepFramePixels = settings.keepFramePixels && !settings.headless;
    const bool ok = settings.headless ? window->openHeadless() : window->openWindowed(settings);
    if (!ok) {
        return nullptr;
    }
    Impl& impl = *window->m_impl;
    // Has to follow the open paths, which make the SDL renderer and, where wanted, the frame
    // texture. A null texture means drawing goes to the renderer's own output.
    window->m_renderer = Renderer::Impl::make(impl.renderer, impl.frameTexture);
    SDL_RendererInfo info{};
    // The texture format is chosen from what this renderer reports; when the query fails, the
    // setting is left as it was.
    if (SDL_GetRendererInfo(impl.renderer, &info) == 0) {
        TextureHandle::Impl::setHeldFormat(TextureHandle::Impl::heldFormatFor(info));
    }
    return window;
}

// The driver hint has to be set before video starts, because SDL picks its driver during that
// start. Override priority makes it win over an SDL_VIDEODRIVER in the environment.
bool Window::openHeadless() {
    // Headless needs no display at all: the dummy driver gives SDL an event queue, and a
    // software renderer draws into a plain surface.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("Window: cannot start SDL video (dummy driver): %s", SDL_GetError());
        return false;
    }
    Impl& impl = *m_impl;
    impl.ownsVideo = true;
    impl.surface = SDL_CreateRGBSurfaceWithFormat(0, m_frameWidth, m_frameHeight, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
    if (impl.surface == nullptr) {
        logError("Window: cannot make a %dx%d surface: %s", m_frameWidth, m_frameHeight,
                 SDL_GetError());
        return false;
    }
    // The software renderer draws into the surface without owning it, so both are kept and the
    // destructor frees the surface after the renderer.
    impl.renderer = SDL_CreateSoftwareRenderer(impl.surface);
    if (impl.renderer == nullptr) {
        logError("Window: cannot make a software renderer: %s", SDL_GetError());
        return false;
    }
    return true;
}

// Gives nothing in three cases: no file was named, the load yields no placement, or the placement
// fits no current display. The caller then works out a first place instead.
std::optional<WindowPlacement> Window::Impl::restorablePlacement(
    const std::vector<Rect>& displays) const {
    if (placementFile.empty()) {
        return std::nullopt;
    }
    std::optional<WindowPlacement> placement = WindowPlacement::load(placementFile);
    if (placement && !placement->fitsOneOf(displays)) {
        logWarning("Window: the remembered place %d,%d %dx%d fits no display now; not restored",
                   placement->x, placement->y, placement->width, placement->height);
        placement.reset();
    }
    return placement;
}

// Has to run before the window, the letterbox and the frame texture are made, since all of them
// are sized from the frame members it overwrites. Until then those members hold only the wanted
// shape and limit nothing else.
void Window::pickFrameFromDisplay(const Rect& usable, float ratio) {
    // The frame fullscreen can show, in drawable pixels: pictures come at the profile that
    // fits it, never smaller than what the display shows.
    const Size frame = display_query::largestFrameFitting(
        Size(usable.size.width * ratio, usable.size.height * ratio),
        Size(static_cast<float>(m_frameWidth), static_cast<float>(m_frameHeight)));
    m_frameWidth = static_cast<int>(frame.width);
    m_frameHeight = static_cast<int>(frame.height);
    log("Window: frame %dx%d, the largest of its shape on the display's usable %.0fx%.0f "
        "pixels",
        m_frameWidth, m_frameHeight, usable.size.width * ratio, usable.size.height * ratio);
}

// The order matters: the display decides the pixel ratio, the ratio and usable area decide the
// frame, and the frame decides the first window size. The window comes next, then its renderer,
// the letterbox and fullscreen last.
bool Window::openWindowed(const WindowSettings& settings) {
    if (!startVideo()) {
        return false;
    }
    Impl& impl = *m_impl;
    // Set before the display check, so that refusing an unseen driver still shuts video down in
    // the destructor.
    impl.ownsVideo = true;
    if (!isADisplay()) {
        return false;
    }
    impl.placementFile = settings.placementFile;
    impl.icon = settings.icon;
    const std::vector<Rect> displays = display_query::usableAreas();
    const std::optional<WindowPlacement> placement = impl.restorablePlacement(displays);
    // A restored window is measured against the display that holds it, a new one against display
    // 0.
    const int display = placement ? display_query::displayHolding(displays, rectOf(*placement)) : 0;
    const float ratio = display_query::pixelRatioOn(display);
    // With no usable area known, the frame's own size in points stands in. A 640x960 frame at
    // ratio 2 then gives 320x480 points, and firstPlace() takes 0.9 of that: a 288x432 window.
    const Rect usable = display < static_cast<int>(displays.size())
                            ? displays[static_cast<size_t>(display)]
                            : Rect(0, 0, static_cast<float>(m_frameWidth) / ratio,
                                   static_cast<float>(m_frameHeight) / ratio);
    if (settings.frameFromDisplay && !displays.empty()) {
        pickFrameFromDisplay(usable, ratio);
    }
    const WindowPlacement place =
        placement ? *placement : firstPlace(display, usable, ratio, m_frameWidth, m_frameHeight);
    impl.window = SDL_CreateWindow(settings.title.c_str(), place.x, place.y, place.width,
                                   place.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (impl.window == nullptr) {
        logError("Window: cannot open a window: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(impl.window, WindowPlacement::kMinSide, WindowPlacement::kMinSide);
    // No renderer exists yet to report an output size, so the letterbox is worked out from the
    // window's pixel size. getLargestShownScale() reads that box, which is why it has to be filled
    // before the call.
    if (settings.beforeRenderer) {
        int drawableW = 0;
        int drawableH = 0;
        SDL_GetWindowSizeInPixels(impl.window, &drawableW, &drawableH);
        computeLetterboxIn(drawableW, drawableH);
        settings.beforeRenderer(m_frameWidth, m_frameHeight, getLargestShownScale());
    }
    if (!makeRenderer(settings.vsync)) {
        return false;
    }
    // Replaces any early estimate with a box based on the output size the renderer itself reports.
    computeLetterbox();
    // Done last because setFullscreen() measures the window it leaves and then recomputes the
    // letterbox, which needs both the window and the renderer.
    if (placement && placement->fullscreen) {
        setFullscreen(true);
    }
    return true;
}

bool Window::makeRenderer(bool vsync) {
    Impl& impl = *m_impl;
    // Target texture support is asked for because the frame texture is drawn into as a render
    // target.
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (vsync) {
        flags |= SDL_RENDERER_PRESENTVSYNC;
    }
    impl.renderer = SDL_CreateRenderer(impl.window, -1, flags);
    if (impl.renderer == nullptr) {
        logWarning("Window: no accelerated renderer (%s); drawing in software", SDL_GetError());
        // The fallback leaves out the vsync flag, so presenting in software does not ask to wait
        // for the display.
        impl.renderer =
            SDL_CreateRenderer(impl.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (impl.renderer == nullptr) {
        logError("Window: cannot make a renderer: %s", SDL_GetError());
        return false;
    }
    if (m_keepFramePixels) {
        impl.frameTexture =
            SDL_CreateTexture(impl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                              m_frameWidth, m_frameHeight);
        if (impl.frameTexture == nullptr) {
            logError("Window: cannot make the frame texture: %s", SDL_GetError());
            return false;
        }
        // Linear filtering smooths the frame when present() stretches it to a box of another size.
        SDL_SetTextureScaleMode(impl.frameTexture, SDL_ScaleModeLinear);
    }
    return true;
}

Window::~Window() {
    // Runs first because it asks the live SDL window for its position and size.
    rememberPlacement();
    Impl& impl = *m_impl;
    // The controllers and the engine renderer go before the SDL objects and the video subsystem
    // they were set up over.
    impl.controllers.reset();
    m_renderer.reset();
    if (impl.frameTexture != nullptr) {
        // SDL_DestroyRenderer() frees the renderer's remaining textures too, so the frame texture
        // has to be destroyed before it, while its handle is still valid.
        SDL_DestroyTexture(impl.frameTexture);
    }
    if (impl.renderer != nullptr) {
        SDL_DestroyRenderer(impl.renderer);
    }
    if (impl.surface != nullptr) {
        SDL_FreeSurface(impl.surface);
    }
    if (impl.window != nullptr) {
        SDL_DestroyWindow(impl.window);
    }
    if (impl.ownsVideo) {
        // SDL counts subsystem starts, so this undoes this window's start only.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::computeLetterbox() {
    Impl& impl = *m_impl;
    if (impl.window == nullptr) {
        impl.boxX = 0;
        impl.boxY = 0;
        impl.boxW = m_frameWidth;
        impl.boxH = m_frameHeight;
        return;
    }
    int drawableW = 0;
    int drawableH = 0;
    SDL_GetRendererOutputSize(impl.renderer, &drawableW, &drawableH);
    computeLetterboxIn(drawableW, drawableH);
}

void Window::computeLetterboxIn(int drawableW, int drawableH) {
    Impl& impl = *m_impl;
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(impl.window, &windowW, &windowH);
    // On high-DPI screens the drawable has more pixels than the window has points; draw in
    // drawable pixels so the frame is sharp, and scale mouse positions to match.
    impl.pointsToDrawable =
        windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1.0f;
    // The smaller ratio lets the whole frame fit. A 320x480 frame in a 1000x960 drawable gives
    // 3.125 and 2, so the scale is 2, the box 640x960 and its corner 180,0, leaving bars of 180
    // pixels on the left and right.
    const float scale = std::min(static_cast<float>(drawableW) / static_cast<float>(m_frameWidth),
                                 static_cast<float>(drawableH) / static_cast<float>(m_frameHeight));
    // At least one pixel a side, because windowToFrame() divides by the box's size.
    impl.boxW = std::max(1, static_cast<int>(std::lround(m_frameWidth * scale)));
    impl.boxH = std::max(1, static_cast<int>(std::lround(m_frameHeight * scale)));
    // Integer halving puts an odd leftover pixel on the right or the bottom.
    impl.boxX = (drawableW - impl.boxW) / 2;
    impl.boxY = (drawableH - impl.boxH) / 2;
}

void Window::beginFrame(float scaleX, float scaleY, float originX, float originY) {
    const Impl& impl = *m_impl;
    Renderer::Target target;
    // No texture: the frame (headless the surface itself, or the frame texture a window
    // keeps, or the box of the window's own drawable).
    target.pixelsWide = m_frameWidth;
    target.pixelsHigh = m_frameHeight;
    target.scaleX = scaleX;
    target.scaleY = scaleY;
    target.originX = originX;
    target.originY = originY;
    // Drawing straight into the window, the target becomes the box and the scale grows with it: a
    // 320x480 frame in a 640x960 box doubles the caller's scale. With a frame texture the scale
    // stays as given, and present() does the stretching.
    if (impl.window != nullptr && impl.frameTexture == nullptr) {
        const float boxScaleX = static_cast<float>(impl.boxW) / static_cast<float>(m_frameWidth);
        const float boxScaleY = static_cast<float>(impl.boxH) / static_cast<float>(m_frameHeight);
        target.pixelsWide = impl.boxW;
        target.pixelsHigh = impl.boxH;
        target.scaleX = scaleX * boxScaleX;
        target.scaleY = scaleY * boxScaleY;
        target.viewportX = impl.boxX;
        target.viewportY = impl.boxY;
    }
    m_renderer->setFrameTarget(target);
    m_renderer->clear(Color4B::BLACK);
}

// Headless stops after the flush, since the surface already holds the picture. In a window the
// frame is presented before the controllers start and the icon is set, so neither holds up the
// first picture.
void Window::endFrame() {
    // A frame that drew nothing over its clear still shows the clear.
    if (m_renderer != nullptr) {
        m_renderer->flushClear();
    }
    if (m_impl->window == nullptr) {
        return;
    }
    present();
    if (m_impl->controllers == nullptr) {
        // Starting the controllers searches every input device: nothing a first frame needs,
        // and no button can matter before one is shown.
        m_impl->controllers = std::make_unique<GameControllers>();
    }
    showIcon();
}

void Window::present() {
    const Impl& impl = *m_impl;
    if (impl.frameTexture == nullptr) {
        // Drawn straight into the window, bars cleared with the rest.
        SDL_RenderPresent(impl.renderer);
        return;
    }
    // The target moves from the frame texture to the window, and the clip is dropped so that the
    // clear reaches the bars and the copy is not cut.
    SDL_SetRenderTarget(impl.renderer, nullptr);
    SDL_RenderSetClipRect(impl.renderer, nullptr);
    SDL_SetRenderDrawColor(impl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(impl.renderer);
    const SDL_Rect box{impl.boxX, impl.boxY, impl.boxW, impl.boxH};
    // Without blending the frame replaces what is under it, so alpha values left in the texture
    // cannot darken the picture against the black clear.
    SDL_SetTextureBlendMode(impl.frameTexture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(impl.renderer, impl.frameTexture, nullptr, &box);
    SDL_RenderPresent(impl.renderer);
}

void Window::showIcon() {
    Impl& impl = *m_impl;
    if (impl.iconTried || !impl.icon) {
        return;
    }
    // Set before the callback runs, so each early return below also counts as the one attempt.
    impl.iconTried = true;
    std::vector<unsigned char> rgba;
    int wide = 0;
    int high = 0;
    // The buffer must cover the whole picture, as SDL reads it by size and pitch: 64x64 needs
    // 16384 bytes. The size_t casts keep the product from overflowing int.
    if (!impl.icon(rgba, wide, high) || wide <= 0 || high <= 0 ||
        rgba.size() < static_cast<size_t>(wide) * static_cast<size_t>(high) * 4) {
        return;  // whoever gave no picture has said why
    }
    // SDL uses the vector's memory here without copying it, so `rgba` has to outlive the surface,
    // which is freed before the function returns.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), wide, high, 32, wide * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (picture == nullptr) {
        logWarning("Window: no window icon: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(impl.window, picture);
    // The surface can go at once because SDL_SetWindowIcon() keeps its own copy of the picture.
    SDL_FreeSurface(picture);
    impl.iconShown = true;
}

bool Window::hasIcon() const {
    return m_impl->iconShown;
}

// Flushes a waiting clear first, so that a frame with nothing drawn reads back as its clear
// colour. `width` and `height` are written only on success.
bool Window::readFrame(std::vector<unsigned char>& rgba, int& width, int& height) const {
    const Impl& impl = *m_impl;
    if (m_renderer != nullptr) {
        m_renderer->flushClear();
    }
    if (impl.surface != nullptr) {
        rgba.resize(static_cast<size_t>(m_frameWidth) * static_cast<size_t>(m_frameHeight) * 4);
        // The surface's rows are read with its own pitch, which may include padding, and written
        // tightly packed at four bytes a pixel. RGBA32 means the bytes lie in the order R, G, B, A
        // on either endianness.
        if (SDL_ConvertPixels(m_frameWidth, m_frameHeight, impl.surface->format->format,
                              impl.surface->pixels, impl.surface->pitch, SDL_PIXELFORMAT_RGBA32,
                              rgba.data(), m_frameWidth * 4) != 0) {
            rgba.clear();
            return false;
        }
        width = m_frameWidth;
        height = m_frameHeight;
        return true;
    }
    if (impl.frameTexture == nullptr) {
        logWarning(
            "Window: frames are drawn at the window's size; keepFramePixels keeps the frame's "
            "own pixels to read back");
        return false;
    }
    // SDL reads pixels from the current target, so the frame texture is made the target for the
    // read. The earlier target is put back before the result is checked, so a failed read restores
    // it too.
    SDL_Texture* previous = SDL_GetRenderTarget(impl.renderer);
    SDL_SetRenderTarget(impl.renderer, impl.frameTexture);
    rgba.resize(static_cast<size_t>(m_frameWidth) * static_cast<size_t>(m_frameHeight) * 4);
    const int result = SDL_RenderReadPixels(impl.renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                            rgba.data(), m_frameWidth * 4);
    SDL_SetRenderTarget(impl.renderer, previous);
    if (result != 0) {
        rgba.clear();
        return false;
    }
    width = m_frameWidth;
    height = m_frameHeight;
    return true;
}

float Window::getLargestShownScale() const {
    const Impl& impl = *m_impl;
    if (impl.window == nullptr) {
        return 1.0f;
    }
    // The box's sides are rounded separately, so the two axes can differ slightly; the larger one
    // is taken.
    float largest = std::max(static_cast<float>(impl.boxW) / static_cast<float>(m_frameWidth),
                             static_cast<float>(impl.boxH) / static_cast<float>(m_frameHeight));
    SDL_DisplayMode desktop{};
    const int display = SDL_GetWindowDisplayIndex(impl.window);
    // If the display cannot be found or measured, the answer is the scale of the present box
    // alone.
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &desktop) == 0 && desktop.w > 0 &&
        desktop.h > 0) {
        // Full screen, the frame fits the display's drawable pixels with its aspect kept.
        const float fullScreen =
            impl.pointsToDrawable * std::min(static_cast<float>(desktop.w) / m_frameWidth,
                                             static_cast<float>(desktop.h) / m_frameHeight);
        // With a 320x480 frame, a 1440x900 desktop and 2 pixels a point, full screen gives 2 *
        // min(4.5, 1.875) = 3.75. A window whose box shows the frame at 2 therefore reports 3.75.
        largest = std::max(largest, fullScreen);
    }
    return largest;
}

// Takes window points, turns them into drawable pixels, subtracts the box's corner and scales to
// the frame. With 2 pixels a point, a 320x480 frame and a 640x960 box at 180,0, the point 250,100
// becomes 500,200 and then 160,100. The outputs are written even when the point lies outside the
// frame, which lets drags go on there.
bool Window::windowToFrame(float windowX, float windowY, float& frameX, float& frameY) const {
    const Impl& impl = *m_impl;
    const float drawableX = windowX * impl.pointsToDrawable;
    const float drawableY = windowY * impl.pointsToDrawable;
    frameX = (drawableX - static_cast<float>(impl.boxX)) * static_cast<float>(m_frameWidth) /
             static_cast<float>(impl.boxW);
    frameY = (drawableY - static_cast<float>(impl.boxY)) * static_cast<float>(m_frameHeight) /
             static_cast<float>(impl.boxH);
    return frameX >= 0.0f && frameY >= 0.0f && frameX < static_cast<float>(m_frameWidth) &&
           frameY < static_cast<float>(m_frameHeight);
}

void Window::rememberPlacement() {
    const Impl& impl = *m_impl;
    if (impl.window == nullptr || impl.placementFile.empty()) {
        return;
    }
    // In fullscreen the size saved is the one to come back to; the flag saved beside it makes the
    // next run enter fullscreen again.
    WindowPlacement placement = m_fullscreen ? impl.windowedPlacement : impl.currentPlacement();
    placement.fullscreen = m_fullscreen;
    if (placement.width > 0 && placement.height > 0) {
        (void)placement.save(impl.placementFile);
    }
}

WindowPlacement Window::Impl::currentPlacement() const {
    WindowPlacement placement;
    SDL_GetWindowPosition(window, &placement.x, &placement.y);
    SDL_GetWindowSize(window, &placement.width, &placement.height);
    // The position kept is the decorations' corner, where a new window is placed: keeping
    // the inside's corner would move the window down by its title bar on every run.
    int top = 0;
    int left = 0;
    // SDL gives the inside's corner, so the border is taken off: an inside at 100,130 with a left
    // border of 2 and a top of 30 is kept as 98,100. Where SDL cannot tell the borders, the
    // inside's corner is kept.
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
        placement.x -= left;
        placement.y -= top;
    }
    return placement;
}

void Window::setFullscreen(bool fullscreen) {
    Impl& impl = *m_impl;
    // Leaving early when nothing changes also protects windowedPlacement: a second request for
    // fullscreen would overwrite it with the fullscreen measurements.
    if (impl.window == nullptr || fullscreen == m_fullscreen) {
        return;
    }
    if (fullscreen) {
        impl.windowedPlacement = impl.currentPlacement();  // what to come back to, and to keep
    }
    if (SDL_SetWindowFullscreen(impl.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logWarning("Window: cannot switch fullscreen: %s", SDL_GetError());
        return;
    }
    // Changed only after SDL has switched, so after a failure rememberPlacement() still measures
    // the window as it is.
    m_fullscreen = fullscreen;
    computeLetterbox();
}

// Drains the whole queue in one call, so the result sums up everything since the last poll while
// `input` keeps the order of arrival.
WindowEvents Window::pollEvents(std::vector<InputEvent>& input, const KeyFilter& hostKeys) {
    WindowEvents result;
    SDL_Event event;
    if (m_impl->window == nullptr) {
        // Headless: nothing real comes in, but drain SDL's queue so it cannot fill up.
        while (SDL_PollEvent(&event) != 0) {
            result.quit = result.quit || event.type == SDL_QUIT;
        }
        return result;
    }
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            result.quit = true;
            break;
        case SDL_WINDOWEVENT:
            Impl::handleWindowEvent(*this, event.window, input, result);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        // Motion events share this test: SDL lays out `which` at the same place in its button and
        // motion structures, so reading it through event.button serves for both.
        case SDL_MOUSEMOTION:
            // A touch screen's fingers come as finger events too; SDL's mouse copies of them
            // would be a second touch.
            if (event.button.which != SDL_TOUCH_MOUSEID) {
                Impl::handleMouse(*this, event, input);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Impl::handleFinger(*this, event.tfinger, input);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Impl::handleKey(event.key, input, hostKeys);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            // Device events that come before the first frame has been shown find no controllers
            // object and are dropped; creating that object searches the devices itself.
            if (m_impl->controllers) {
                m_impl->controllers->handleDeviceEvent(event);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Impl::handleButton(event.cbutton, input, hostKeys);
            break;
        default:
            break;
        }
    }
    return result;
}

void Window::Impl::handleWindowEvent(Window& window, const SDL_WindowEvent& event,
                                     std::vector<InputEvent>& input, WindowEvents& result) {
    Impl& impl = *window.m_impl;
    switch (event.event) {
    // SDL can send both events for one resize; recomputing the box twice gives the same result.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        window.computeLetterbox();
        result.redraw = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        result.redraw = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_HIDDEN:
        if (event.event == SDL_WINDOWEVENT_MINIMIZED) {
            impl.minimised = true;
        } else if (event.event == SDL_WINDOWEVENT_HIDDEN) {
            impl.hidden = true;
        } else {
            impl.focused = false;
        }
        // The two flags exclude each other, so the last change within a poll wins: focus lost and
        // regained before the poll ends is reported as foreground only.
        result.enteredBackground = true;
        result.enteredForeground = false;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_SHOWN:
        if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            impl.focused = true;
        } else if (event.event == SDL_WINDOWEVENT_SHOWN) {
            impl.hidden = false;
        } else {
            impl.minimised = false;
        }
        // One cause ending is not enough. A window restored while another still has the focus
        // stays in the background until FOCUS_GAINED arrives.
        if (impl.focused && !impl.minimised && !impl.hidden) {
            result.enteredForeground = true;
            result.enteredBackground = false;
        }
        break;
    default:
        break;
    }
    // The result builds up over the poll, so later window events can come here again.
    // cancelTouches() forgets what it cancels, so a touch is not cancelled twice.
    if (result.enteredBackground) {
        window.cancelTouches(input);
    }
}

void Window::Impl::handleKey(const SDL_KeyboardEvent& event, std::vector<InputEvent>& input,
                             const KeyFilter& hostKeys) {
    if (event.type == SDL_KEYDOWN && event.repeat != 0) {
        return;  // a held key is one press
    }
    // The key is taken from the symbol, which follows the keyboard layout, not from the key's
    // physical position.
    queueKey(input, key_mapping::keyCodeOfKey(event.keysym.sym), event.type == SDL_KEYDOWN,
             key_mapping::modifiersOf(event.keysym.mod), hostKeys);
}

void Window::Impl::handleButton(const SDL_ControllerButtonEvent& event,
                                std::vector<InputEvent>& input, const KeyFilter& hostKeys) {
    // A controller has no modifier keys, so 0 is passed; apart from that its buttons go through
    // the same filter and queue as keys.
    queueKey(input, key_mapping::keyCodeOfButton(event.button),
             event.type == SDL_CONTROLLERBUTTONDOWN, 0, hostKeys);
}

void Window::Impl::handleMouse(Window& window, const SDL_Event& event,
                               std::vector<InputEvent>& input) {
    Impl& impl = *window.m_impl;
    float x = 0.0f;
    float y = 0.0f;
    if (event.type == SDL_MOUSEMOTION) {
        if (impl.mouseDown) {
            // Whether the point is inside is ignored on purpose: a drag that began in the frame
            // goes on over the bars, with coordinates below 0 or past the frame's size.
            window.windowToFrame(static_cast<float>(event.motion.x),
                                 static_cast<float>(event.motion.y), x, y);
            queueTouch(input, InputEvent::Kind::TouchMoved, 0, x, y);
        }
        return;
    }
    if (event.button.button != SDL_BUTTON_LEFT) {
        return;
    }
    const bool inside = window.windowToFrame(static_cast<float>(event.button.x),
                                             static_cast<float>(event.button.y), x, y);
    // A press on the bars starts no touch, and its release is then ignored because mouseDown was
    // never set. A touch that did start ends wherever the button comes up.
    if (event.type == SDL_MOUSEBUTTONDOWN && !impl.mouseDown && inside) {
        impl.mouseDown = true;
        queueTouch(input, InputEvent::Kind::TouchBegan, 0, x, y);
    } else if (event.type == SDL_MOUSEBUTTONUP && impl.mouseDown) {
        impl.mouseDown = false;
        queueTouch(input, InputEvent::Kind::TouchEnded, 0, x, y);
    }
}

void Window::Impl::handleFinger(Window& window, const SDL_TouchFingerEvent& event,
                                std::vector<InputEvent>& input) {
    Impl& impl = *window.m_impl;
    // Finger positions are fractions of the window; the mouse is touch 0, fingers 1 on.
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(impl.window, &windowW, &windowH);
    float x = 0.0f;
    float y = 0.0f;
    // SDL gives fractions from 0 to 1, so they are multiplied by the window's size in points
    // before the mapping that the mouse uses too.
    const bool inside = window.windowToFrame(event.x * static_cast<float>(windowW),
                                             event.y * static_cast<float>(windowH), x, y);
    const auto found = impl.fingers.find(event.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        // A finger that lands outside the frame is not recorded, so its later moves and release
        // find no entry and are dropped, even if it slides into the frame.
        if (found != impl.fingers.end() || !inside) {
            return;
        }
        int id = 1;
        // The new id is one above the highest in use, so it cannot match a finger still down. With
        // 1 and 2 down and 1 lifted, the next finger is 3; once all are up, counting starts at 1
        // again.
        for (const auto& [finger, used] : impl.fingers) {
            id = std::max(id, used + 1);
        }
        impl.fingers[event.fingerId] = id;
        queueTouch(input, InputEvent::Kind::TouchBegan, id, x, y);
        return;
    }
    if (found == impl.fingers.end()) {
        return;
    }
    if (event.type == SDL_FINGERMOTION) {
        queueTouch(input, InputEvent::Kind::TouchMoved, found->second, x, y);
    } else {
        // Queued before the erase, which makes `found` invalid.
        queueTouch(input, InputEvent::Kind::TouchEnded, found->second, x, y);
        impl.fingers.erase(found);
    }
}

// Ends every open touch when the app goes to the background. Once the state is cleared, a late
// release of the button or a finger matches nothing and queues no second ending. The zero
// coordinates are placeholders, not a position.
void Window::cancelTouches(std::vector<InputEvent>& input) {
    Impl& impl = *m_impl;
    // A finger that leaves with the app does not come back up.
    if (impl.mouseDown) {
        impl.mouseDown = false;
        queueTouch(input, InputEvent::Kind::TouchCancelled, 0, 0.0f, 0.0f);
    }
    for (const auto& [finger, id] : impl.fingers) {
        queueTouch(input, InputEvent::Kind::TouchCancelled, id, 0.0f, 0.0f);
    }
    impl.fingers.clear();
}

}  // namespace engine
