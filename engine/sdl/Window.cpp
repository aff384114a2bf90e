#include "engine/sdl/Window.h"

#include "engine/base/Log.h"
#include "engine/sdl/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

KeyCode keyCodeOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_MENU:
        return KeyCode::Menu;
    case SDLK_PAUSE:
        return KeyCode::Pause;
    default:
        break;
    }
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    return KeyCode::None;
}

void queueTouch(std::vector<InputEvent>& input, InputEvent::Kind phase, float x, float y) {
    InputEvent event;
    event.kind = phase;
    event.touchId = 0;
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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("Window: cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    m_ownsVideo = true;
    // The emulated screen is usually taller than the desktop: shrink the window to fit the
    // display's usable area, keeping the frame's aspect.
    float fit = 1.0f;
    SDL_Rect usable{0, 0, m_frameWidth, m_frameHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        fit =
            std::min({1.0f, 0.9f * static_cast<float>(usable.w) / static_cast<float>(m_frameWidth),
                      0.9f * static_cast<float>(usable.h) / static_cast<float>(m_frameHeight)});
    }
    const int windowWidth = std::max(1, static_cast<int>(std::lround(m_frameWidth * fit)));
    const int windowHeight = std::max(1, static_cast<int>(std::lround(m_frameHeight * fit)));
    m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, windowWidth, windowHeight,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_window == nullptr) {
        log("Window: cannot open a window: %s", SDL_GetError());
        return false;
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
    return true;
}

Window::~Window() {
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
    if (m_window == nullptr) {
        return;
    }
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

void Window::setFullscreen(bool fullscreen) {
    if (m_window == nullptr || fullscreen == m_fullscreen) {
        return;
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
            if (result.enteredBackground && m_mouseDown) {
                // A finger that leaves with the app does not come back up.
                m_mouseDown = false;
                queueTouch(input, InputEvent::Kind::TouchCancelled, 0.0f, 0.0f);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && !m_mouseDown) {
                float x = 0.0f;
                float y = 0.0f;
                if (windowToFrame(static_cast<float>(event.button.x),
                                  static_cast<float>(event.button.y), x, y)) {
                    m_mouseDown = true;
                    queueTouch(input, InputEvent::Kind::TouchBegan, x, y);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_mouseDown) {
                float x = 0.0f;
                float y = 0.0f;
                windowToFrame(static_cast<float>(event.motion.x),
                              static_cast<float>(event.motion.y), x, y);
                queueTouch(input, InputEvent::Kind::TouchMoved, x, y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
                float x = 0.0f;
                float y = 0.0f;
                windowToFrame(static_cast<float>(event.button.x),
                              static_cast<float>(event.button.y), x, y);
                m_mouseDown = false;
                queueTouch(input, InputEvent::Kind::TouchEnded, x, y);
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat != 0) {
                break;
            }
            if (event.key.keysym.sym == SDLK_F11) {
                setFullscreen(!m_fullscreen);
                break;
            }
            if (KeyCode key = keyCodeOf(event.key.keysym.sym); key != KeyCode::None) {
                queueKey(input, key, true);
            }
            break;
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_F11) {
                break;
            }
            if (KeyCode key = keyCodeOf(event.key.keysym.sym); key != KeyCode::None) {
                queueKey(input, key, false);
            }
            break;
        default:
            break;
        }
    }
    return result;
}

}  // namespace engine
