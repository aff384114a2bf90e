#include "engine/sdl/Window.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/sdl/ComposeTableSkip.h"
#include "engine/sdl/DisplayQuery.h"
#include "engine/sdl/GameControllers.h"
#include "engine/sdl/KeyMapping.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/TextureHandle.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace engine {
namespace {

void queueTouch(std::vector<InputEvent>& input, InputEvent::Kind phase, int touchId, float x,
                float y) {
    InputEvent event;
    event.kind = phase;
    event.touchId = touchId;
    event.x = x;
    event.y = y;
    input.push_back(event);
}

void queueKey(std::vector<InputEvent>& input, KeyCode key, bool pressed) {
    InputEvent event;
    event.kind = pressed ? InputEvent::Kind::KeyPressed : InputEvent::Kind::KeyReleased;
    event.key = key;
    input.push_back(event);
}

// What a person can act on when no display answered: the variable that names one.
std::string displayState() {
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
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool unseen = driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
                        std::strcmp(driver, "dummy") == 0;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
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

}  // namespace

std::unique_ptr<Window> Window::open(const WindowSettings& settings) {
    const int width = settings.frameWidth;
    const int height = settings.frameHeight;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        log("Window: frame size %dx%d is out of range (1 to 16384 pixels a side)", width, height);
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    window->m_frameWidth = width;
    window->m_frameHeight = height;
    window->m_keepFramePixels = settings.keepFramePixels && !settings.headless;
    const bool ok = settings.headless ? window->openHeadless() : window->openWindowed(settings);
    if (!ok) {
        return nullptr;
    }
    window->m_renderer.reset(new Renderer(window->m_sdlRenderer, window->m_frameTexture));
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(window->m_sdlRenderer, &info) == 0) {
        TextureHandle::setHeldFormat(TextureHandle::heldFormatFor(info));
    }
    return window;
}

bool Window::openHeadless() {
    // Headless needs no display at all: the dummy driver gives SDL an event queue, and a
    // software renderer draws into a plain surface.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("Window: cannot start SDL video (dummy driver): %s", SDL_GetError());
        return false;
    }
    m_ownsVideo = true;
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, m_frameWidth, m_frameHeight, 32,
                                               SDL_PIXELFORMAT_ARGB8888);
    if (m_surface == nullptr) {
        log("Window: cannot make a %dx%d surface: %s", m_frameWidth, m_frameHeight, SDL_GetError());
        return false;
    }
    m_sdlRenderer = SDL_CreateSoftwareRenderer(m_surface);
    if (m_sdlRenderer == nullptr) {
        log("Window: cannot make a software renderer: %s", SDL_GetError());
        return false;
    }
    return true;
}

bool Window::openWindowed(const WindowSettings& settings) {
    if (!startVideo()) {
        return false;
    }
    m_ownsVideo = true;
    if (!isADisplay()) {
        return false;
    }
    m_placementFile = settings.placementFile;
    const std::vector<Rect> displays = display_query::usableAreas();
    std::optional<WindowPlacement> placement;
    if (!m_placementFile.empty()) {
        placement = WindowPlacement::load(m_placementFile);
        if (placement && !placement->fitsOneOf(displays)) {
            log("Window: the remembered place %d,%d %dx%d fits no display now; not restored",
                placement->x, placement->y, placement->width, placement->height);
            placement.reset();
        }
    }
    const Rect remembered =
        placement
            ? Rect(static_cast<float>(placement->x), static_cast<float>(placement->y),
                   static_cast<float>(placement->width), static_cast<float>(placement->height))
            : Rect();
    const int display = placement ? display_query::displayHolding(displays, remembered) : 0;
    const float ratio = pixelRatioOn(display);
    const Rect usable = display < static_cast<int>(displays.size())
                            ? displays[static_cast<size_t>(display)]
                            : Rect(0, 0, static_cast<float>(m_frameWidth) / ratio,
                                   static_cast<float>(m_frameHeight) / ratio);
    if (settings.frameFromDisplay && !displays.empty()) {
        // The frame fullscreen can show, in drawable pixels: pictures come at the profile
        // that fits it, never smaller than what the display shows.
        const Size frame = display_query::largestFrameFitting(
            Size(usable.size.width * ratio, usable.size.height * ratio));
        m_frameWidth = static_cast<int>(frame.width);
        m_frameHeight = static_cast<int>(frame.height);
        log("Window: frame %dx%d, the largest of its shape on the display's usable %.0fx%.0f "
            "pixels",
            m_frameWidth, m_frameHeight, usable.size.width * ratio, usable.size.height * ratio);
    }
    int x = SDL_WINDOWPOS_CENTERED_DISPLAY(display);
    int y = SDL_WINDOWPOS_CENTERED_DISPLAY(display);
    int width = 0;
    int height = 0;
    if (placement) {
        x = placement->x;
        y = placement->y;
        width = placement->width;
        height = placement->height;
    } else {
        // A first window leaves room for the desktop's window frame round it.
        const float fit =
            std::min({1.0f, 0.9f * usable.size.width * ratio / static_cast<float>(m_frameWidth),
                      0.9f * usable.size.height * ratio / static_cast<float>(m_frameHeight)});
        width = std::max(1, static_cast<int>(std::lround(m_frameWidth * fit / ratio)));
        height = std::max(1, static_cast<int>(std::lround(m_frameHeight * fit / ratio)));
    }
    m_window = SDL_CreateWindow(settings.title.c_str(), x, y, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_window == nullptr) {
        log("Window: cannot open a window: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, WindowPlacement::kMinSide, WindowPlacement::kMinSide);
    if (settings.beforeRenderer) {
        int drawableW = 0;
        int drawableH = 0;
        SDL_GetWindowSizeInPixels(m_window, &drawableW, &drawableH);
        computeLetterboxIn(drawableW, drawableH);
        settings.beforeRenderer(m_frameWidth, m_frameHeight, getLargestShownScale());
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (settings.vsync) {
        flags |= SDL_RENDERER_PRESENTVSYNC;
    }
    m_sdlRenderer = SDL_CreateRenderer(m_window, -1, flags);
    if (m_sdlRenderer == nullptr) {
        log("Window: no accelerated renderer (%s); drawing in software", SDL_GetError());
        m_sdlRenderer =
            SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (m_sdlRenderer == nullptr) {
        log("Window: cannot make a renderer: %s", SDL_GetError());
        return false;
    }
    if (m_keepFramePixels) {
        m_frameTexture = SDL_CreateTexture(m_sdlRenderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, m_frameWidth, m_frameHeight);
        if (m_frameTexture == nullptr) {
            log("Window: cannot make the frame texture: %s", SDL_GetError());
            return false;
        }
        SDL_SetTextureScaleMode(m_frameTexture, SDL_ScaleModeLinear);
    }
    computeLetterbox();
    if (placement && placement->fullscreen) {
        setFullscreen(true);
    }
    return true;
}

Window::~Window() {
    rememberPlacement();
    m_controllers.reset();
    m_renderer.reset();
    if (m_frameTexture != nullptr) {
        SDL_DestroyTexture(m_frameTexture);
    }
    if (m_sdlRenderer != nullptr) {
        SDL_DestroyRenderer(m_sdlRenderer);
    }
    if (m_surface != nullptr) {
        SDL_FreeSurface(m_surface);
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
    if (m_ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::computeLetterbox() {
    if (m_window == nullptr) {
        m_boxX = 0;
        m_boxY = 0;
        m_boxW = m_frameWidth;
        m_boxH = m_frameHeight;
        return;
    }
    int drawableW = 0;
    int drawableH = 0;
    SDL_GetRendererOutputSize(m_sdlRenderer, &drawableW, &drawableH);
    computeLetterboxIn(drawableW, drawableH);
}

void Window::computeLetterboxIn(int drawableW, int drawableH) {
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(m_window, &windowW, &windowH);
    // On high-DPI screens the drawable has more pixels than the window has points; draw in
    // drawable pixels so the frame is sharp, and scale mouse positions to match.
    m_pointsToDrawable =
        windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1.0f;
    const float scale = std::min(static_cast<float>(drawableW) / static_cast<float>(m_frameWidth),
                                 static_cast<float>(drawableH) / static_cast<float>(m_frameHeight));
    m_boxW = std::max(1, static_cast<int>(std::lround(m_frameWidth * scale)));
    m_boxH = std::max(1, static_cast<int>(std::lround(m_frameHeight * scale)));
    m_boxX = (drawableW - m_boxW) / 2;
    m_boxY = (drawableH - m_boxH) / 2;
}

void Window::beginFrame(float scaleX, float scaleY, float originX, float originY) {
    Renderer::Target target;
    // No texture: the frame (headless the surface itself, or the frame texture a window
    // keeps, or the box of the window's own drawable).
    target.pixelsWide = m_frameWidth;
    target.pixelsHigh = m_frameHeight;
    target.scaleX = scaleX;
    target.scaleY = scaleY;
    target.originX = originX;
    target.originY = originY;
    if (m_window != nullptr && m_frameTexture == nullptr) {
        const float boxScaleX = static_cast<float>(m_boxW) / static_cast<float>(m_frameWidth);
        const float boxScaleY = static_cast<float>(m_boxH) / static_cast<float>(m_frameHeight);
        target.pixelsWide = m_boxW;
        target.pixelsHigh = m_boxH;
        target.scaleX = scaleX * boxScaleX;
        target.scaleY = scaleY * boxScaleY;
        target.viewportX = m_boxX;
        target.viewportY = m_boxY;
    }
    m_renderer->setFrameTarget(target);
    m_renderer->clear(Color4B::BLACK);
}

void Window::endFrame() {
    // A frame that drew nothing over its clear still shows the clear.
    if (m_renderer != nullptr) {
        m_renderer->flushClear();
    }
    if (m_window == nullptr) {
        return;
    }
    present();
    if (m_controllers == nullptr) {
        // Starting the controllers searches every input device: nothing a first frame needs,
        // and no button can matter before one is shown.
        m_controllers = std::make_unique<GameControllers>();
    }
}

void Window::present() {
    if (m_frameTexture == nullptr) {
        // Drawn straight into the window, bars cleared with the rest.
        SDL_RenderPresent(m_sdlRenderer);
        return;
    }
    SDL_SetRenderTarget(m_sdlRenderer, nullptr);
    SDL_RenderSetClipRect(m_sdlRenderer, nullptr);
    SDL_SetRenderDrawColor(m_sdlRenderer, 0, 0, 0, 255);
    SDL_RenderClear(m_sdlRenderer);
    const SDL_Rect box{m_boxX, m_boxY, m_boxW, m_boxH};
    SDL_SetTextureBlendMode(m_frameTexture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(m_sdlRenderer, m_frameTexture, nullptr, &box);
    SDL_RenderPresent(m_sdlRenderer);
}

bool Window::readFrame(std::vector<unsigned char>& rgba, int& width, int& height) const {
    if (m_renderer != nullptr) {
        m_renderer->flushClear();
    }
    if (m_surface != nullptr) {
        rgba.resize(static_cast<size_t>(m_frameWidth) * static_cast<size_t>(m_frameHeight) * 4);
        if (SDL_ConvertPixels(m_frameWidth, m_frameHeight, m_surface->format->format,
                              m_surface->pixels, m_surface->pitch, SDL_PIXELFORMAT_RGBA32,
                              rgba.data(), m_frameWidth * 4) != 0) {
            rgba.clear();
            return false;
        }
        width = m_frameWidth;
        height = m_frameHeight;
        return true;
    }
    if (m_frameTexture == nullptr) {
        log("Window: frames are drawn at the window's size; keepFramePixels keeps the frame's "
            "own pixels to read back");
        return false;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(m_sdlRenderer);
    SDL_SetRenderTarget(m_sdlRenderer, m_frameTexture);
    rgba.resize(static_cast<size_t>(m_frameWidth) * static_cast<size_t>(m_frameHeight) * 4);
    const int result = SDL_RenderReadPixels(m_sdlRenderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                            rgba.data(), m_frameWidth * 4);
    SDL_SetRenderTarget(m_sdlRenderer, previous);
    if (result != 0) {
        rgba.clear();
        return false;
    }
    width = m_frameWidth;
    height = m_frameHeight;
    return true;
}

float Window::getLargestShownScale() const {
    if (m_window == nullptr) {
        return 1.0f;
    }
    float largest = std::max(static_cast<float>(m_boxW) / static_cast<float>(m_frameWidth),
                             static_cast<float>(m_boxH) / static_cast<float>(m_frameHeight));
    SDL_DisplayMode desktop{};
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &desktop) == 0 && desktop.w > 0 &&
        desktop.h > 0) {
        // Full screen, the frame fits the display's drawable pixels with its aspect kept.
        const float fullScreen =
            m_pointsToDrawable * std::min(static_cast<float>(desktop.w) / m_frameWidth,
                                          static_cast<float>(desktop.h) / m_frameHeight);
        largest = std::max(largest, fullScreen);
    }
    return largest;
}

bool Window::windowToFrame(float windowX, float windowY, float& frameX, float& frameY) const {
    const float drawableX = windowX * m_pointsToDrawable;
    const float drawableY = windowY * m_pointsToDrawable;
    frameX = (drawableX - static_cast<float>(m_boxX)) * static_cast<float>(m_frameWidth) /
             static_cast<float>(m_boxW);
    frameY = (drawableY - static_cast<float>(m_boxY)) * static_cast<float>(m_frameHeight) /
             static_cast<float>(m_boxH);
    return frameX >= 0.0f && frameY >= 0.0f && frameX < static_cast<float>(m_frameWidth) &&
           frameY < static_cast<float>(m_frameHeight);
}

float Window::pixelRatioOn(int display) {
    // A small hidden window on that display: its drawable size over its size in points.
    SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                         SDL_WINDOWPOS_CENTERED_DISPLAY(display), 64, 64,
                                         SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (probe == nullptr) {
        return 1.0f;
    }
    const float ratio = display_query::pixelRatioOf(probe);
    SDL_DestroyWindow(probe);
    return ratio;
}

void Window::rememberPlacement() {
    if (m_window == nullptr || m_placementFile.empty()) {
        return;
    }
    WindowPlacement placement = m_fullscreen ? m_windowedPlacement : currentPlacement();
    placement.fullscreen = m_fullscreen;
    if (placement.width > 0 && placement.height > 0) {
        (void)placement.save(m_placementFile);
    }
}

WindowPlacement Window::currentPlacement() const {
    WindowPlacement placement;
    SDL_GetWindowPosition(m_window, &placement.x, &placement.y);
    SDL_GetWindowSize(m_window, &placement.width, &placement.height);
    // The position kept is the decorations' corner, where a new window is placed: keeping
    // the inside's corner would move the window down by its title bar on every run.
    int top = 0;
    int left = 0;
    if (SDL_GetWindowBordersSize(m_window, &top, &left, nullptr, nullptr) == 0) {
        placement.x -= left;
        placement.y -= top;
    }
    return placement;
}

void Window::setFullscreen(bool fullscreen) {
    if (m_window == nullptr || fullscreen == m_fullscreen) {
        return;
    }
    if (fullscreen) {
        m_windowedPlacement = currentPlacement();  // what to come back to, and to remember
    }
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("Window: cannot switch fullscreen: %s", SDL_GetError());
        return;
    }
    m_fullscreen = fullscreen;
    computeLetterbox();
}

WindowEvents Window::pollEvents(std::vector<InputEvent>& input) {
    WindowEvents result;
    if (m_window == nullptr) {
        // Headless: nothing real comes in, but drain SDL's queue so it cannot fill up.
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) {
                result.quit = true;
            }
        }
        return result;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            result.quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                computeLetterbox();
                result.redraw = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                result.redraw = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                m_minimised = true;
                result.enteredBackground = true;
                result.enteredForeground = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                m_focused = false;
                result.enteredBackground = true;
                result.enteredForeground = false;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                m_minimised = false;
                if (m_focused) {
                    result.enteredForeground = true;
                    result.enteredBackground = false;
                }
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                m_focused = true;
                if (!m_minimised) {
                    result.enteredForeground = true;
                    result.enteredBackground = false;
                }
                break;
            default:
                break;
            }
            if (result.enteredBackground) {
                cancelTouches(input);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            // A touch screen's fingers come as finger events too; SDL's mouse copies of them
            // would be a second touch.
            if (event.button.which != SDL_TOUCH_MOUSEID) {
                handleMouse(event, input);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event, input);
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat == 0) {
                const HostAction action =
                    key_mapping::hostActionOfKey(event.key.keysym.sym, event.key.keysym.mod);
                if (action != HostAction::None) {
                    applyHostAction(action, result);
                } else if (KeyCode key = key_mapping::keyCodeOfKey(event.key.keysym.sym);
                           key != KeyCode::None) {
                    queueKey(input, key, true);
                }
            }
            break;
        case SDL_KEYUP:
            if (key_mapping::hostActionOfKey(event.key.keysym.sym, event.key.keysym.mod) ==
                HostAction::None) {
                if (KeyCode key = key_mapping::keyCodeOfKey(event.key.keysym.sym);
                    key != KeyCode::None) {
                    queueKey(input, key, false);
                }
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            if (m_controllers) {
                m_controllers->handleDeviceEvent(event);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool pressed = event.type == SDL_CONTROLLERBUTTONDOWN;
            const HostAction action = key_mapping::hostActionOfButton(event.cbutton.button);
            if (action != HostAction::None) {
                if (pressed) {
                    applyHostAction(action, result);
                }
            } else if (KeyCode key = key_mapping::keyCodeOfButton(event.cbutton.button);
                       key != KeyCode::None) {
                queueKey(input, key, pressed);
            }
            break;
        }
        default:
            break;
        }
    }
    return result;
}

void Window::applyHostAction(HostAction action, WindowEvents& result) {
    switch (action) {
    case HostAction::Quit:
        result.quit = true;
        break;
    case HostAction::ToggleFullscreen:
        setFullscreen(!m_fullscreen);
        result.redraw = true;
        break;
    case HostAction::TogglePause:
        result.pauseToggled = true;
        break;
    case HostAction::None:
        break;
    }
}

void Window::handleMouse(const SDL_Event& event, std::vector<InputEvent>& input) {
    float x = 0.0f;
    float y = 0.0f;
    if (event.type == SDL_MOUSEMOTION) {
        if (m_mouseDown) {
            windowToFrame(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), x,
                          y);
            queueTouch(input, InputEvent::Kind::TouchMoved, 0, x, y);
        }
        return;
    }
    if (event.button.button != SDL_BUTTON_LEFT) {
        return;
    }
    const bool inside =
        windowToFrame(static_cast<float>(event.button.x), static_cast<float>(event.button.y), x, y);
    if (event.type == SDL_MOUSEBUTTONDOWN && !m_mouseDown && inside) {
        m_mouseDown = true;
        queueTouch(input, InputEvent::Kind::TouchBegan, 0, x, y);
    } else if (event.type == SDL_MOUSEBUTTONUP && m_mouseDown) {
        m_mouseDown = false;
        queueTouch(input, InputEvent::Kind::TouchEnded, 0, x, y);
    }
}

void Window::handleFinger(const SDL_Event& event, std::vector<InputEvent>& input) {
    // Finger positions are fractions of the window; the mouse is touch 0, fingers 1 on.
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(m_window, &windowW, &windowH);
    float x = 0.0f;
    float y = 0.0f;
    const bool inside = windowToFrame(event.tfinger.x * static_cast<float>(windowW),
                                      event.tfinger.y * static_cast<float>(windowH), x, y);
    const auto found = m_fingers.find(event.tfinger.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        if (found != m_fingers.end() || !inside) {
            return;
        }
        int id = 1;
        for (const auto& [finger, used] : m_fingers) {
            id = std::max(id, used + 1);
        }
        m_fingers[event.tfinger.fingerId] = id;
        queueTouch(input, InputEvent::Kind::TouchBegan, id, x, y);
        return;
    }
    if (found == m_fingers.end()) {
        return;
    }
    if (event.type == SDL_FINGERMOTION) {
        queueTouch(input, InputEvent::Kind::TouchMoved, found->second, x, y);
    } else {
        queueTouch(input, InputEvent::Kind::TouchEnded, found->second, x, y);
        m_fingers.erase(found);
    }
}

void Window::cancelTouches(std::vector<InputEvent>& input) {
    // A finger that leaves with the app does not come back up.
    if (m_mouseDown) {
        m_mouseDown = false;
        queueTouch(input, InputEvent::Kind::TouchCancelled, 0, 0.0f, 0.0f);
    }
    for (const auto& [finger, id] : m_fingers) {
        queueTouch(input, InputEvent::Kind::TouchCancelled, id, 0.0f, 0.0f);
    }
    m_fingers.clear();
}

}  // namespace engine
