/*
 * Joins one window to the game's design coordinates and carries input from one to the other.
 * init() opens the window and starts with one design unit per frame pixel;
 * setDesignResolutionSize() then changes the scales that drawing and touches share. Each frame,
 * pollEvents() fills the input queue and takes out the host's keys, dispatchQueuedInput() hands
 * the rest to the game, and beginFrame() and endFrame() enclose the drawing. After end() there is
 * no window, and the methods that need one do nothing or return an empty result.
 */
#include "engine/director/View.h"

#include "engine/base/Log.h"
#include "engine/director/Device.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/Image.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Window.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

ViewSettings& defaultSettings() {
    // Built at the first call, so code that runs during static initialisation can already use it.
    static ViewSettings settings;
    return settings;
}

GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

// The window's icon, decoded from `path` when the window asks for it: through the engine's
// one guarded decode, like every other picture the game reads.
std::function<bool(std::vector<unsigned char>&, int&, int&)> iconFrom(const std::string& path) {
    // The path is captured by value because this function runs after iconFrom() has returned.
    return [path](std::vector<unsigned char>& rgba, int& wide, int& high) {
        Image picture;
        if (!picture.initWithImageFile(path)) {
            logWarning("View: no window icon: cannot load %s", path.c_str());
            return false;
        }
        wide = picture.getWidth();
        high = picture.getHeight();
        rgba = picture.takeData();
        return true;
    };
}

// ceil() that forgives float noise: 2340 / (1080 / 768) must give 1664, not 1665.
float ceilTolerant(double value) {
    // A value up to 0.0001 above a whole number drops to it: 1664.00005 gives 1664, while 1664.5
    // still gives 1665.
    return static_cast<float>(std::ceil(value - 1e-4));
}

}  // namespace

View* View::create(const std::string& viewName) {
    return createWithSettings(viewName, defaultSettings());
}

View* View::createWithSettings(const std::string& viewName, const ViewSettings& settings) {
    auto* view = new View();
    return autoreleasedIfInitialised(view, view->init(viewName, settings));
}

void View::setDefaultSettings(const ViewSettings& settings) {
    // Reaches only views created later: init() copies the settings it is given into the view.
    defaultSettings() = settings;
}

const ViewSettings& View::getDefaultSettings() {
    return defaultSettings();
}

void View::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}

GLContextAttrs View::getGLContextAttrs() {
    return contextAttrs();
}

View::View() = default;

View::~View() = default;

bool View::init(const std::string& viewName, const ViewSettings& settings) {
    m_viewName = viewName;
    m_settings = settings;
    WindowSettings window;
    window.frameWidth = static_cast<int>(std::lround(settings.frameSize.width));
    // The window takes whole pixels, so a fractional size is rounded to the nearest: 719.6 becomes
    // 720.
    window.frameHeight = static_cast<int>(std::lround(settings.frameSize.height));
    window.headless = settings.headless;
    window.title = settings.title;
    window.vsync = settings.vsync;
    window.keepFramePixels = settings.keepFramePixels;
    window.frameFromDisplay = settings.frameFromDisplay;
    window.placementFile = settings.placementFile;
    if (settings.beforeRenderer) {
        window.beforeRenderer = [&settings](int frameWidth, int frameHeight, float shownScale) {
            settings.beforeRenderer(
                Size(static_cast<float>(frameWidth), static_cast<float>(frameHeight)), shownScale);
        };
    }
    if (!settings.iconFile.empty()) {
        window.icon = iconFrom(settings.iconFile);
    }
    // Everything the window needs must be in `window` by now. On failure init() stops before any
    // size or scale is worked out.
    m_window = Window::open(window);
    if (m_window == nullptr) {
        logError("View \"%s\": no drawing surface", viewName.c_str());
        return false;
    }
    Device::setHeadless(settings.headless);
    // The window may have picked the frame from the display.
    m_frameSize = Size(static_cast<float>(m_window->getFrameWidth()),
                       static_cast<float>(m_window->getFrameHeight()));
    // The stored settings follow the frame really opened, which can differ from the one asked for.
    m_settings.frameSize = m_frameSize;
    // Design size equal to frame size under ExactFit makes both scales 1, so the view is usable
    // before any design resolution is set.
    m_designSize = m_frameSize;
    m_policy = ResolutionPolicy::ExactFit;
    updateDesignResolution();
    return true;
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Written as a negation so that NaN is turned away along with zero and negative sizes. The
    // scales divide by these values, and the earlier design size and policy stay in force.
    if (!(width > 0.0f) || !(height > 0.0f)) {
        logWarning("View::setDesignResolutionSize: %gx%g is not a size; keeping %gx%g", width,
                   height, m_designSize.width, m_designSize.height);
        return;
    }
    m_designSize = Size(width, height);
    m_policy = policy;
    updateDesignResolution();
}

// The fixed axis keeps its design length and the other is the frame's length divided by the same
// scale, rounded up so the frame is covered. A 1920x1080 frame with a design height of 640 has
// scale 1.6875, and 1920 / 1.6875 = 1137.8 gives a visible width of 1138. Worked in double to keep
// rounding noise below what ceilTolerant() forgives.
Size View::visibleSizeFor(const Size& frame, const Size& design, ResolutionPolicy policy) {
    const double frameW = frame.width;
    const double frameH = frame.height;
    switch (policy) {
    case ResolutionPolicy::FixedWidth:
        return Size(design.width, ceilTolerant(frameH / (frameW / design.width)));
    case ResolutionPolicy::FixedHeight:
        return Size(ceilTolerant(frameW / (frameH / design.height)), design.height);
    case ResolutionPolicy::ExactFit:
        break;
    }
    return design;
}

// Pixels per design unit on each axis. The fixed policies use one scale for both, so shapes keep
// their proportions; ExactFit may stretch them.
Vec2 View::scaleFor(const Size& frame, const Size& design, ResolutionPolicy policy) {
    const double frameW = frame.width;
    const double frameH = frame.height;
    switch (policy) {
    case ResolutionPolicy::FixedWidth: {
        const auto scale = static_cast<float>(frameW / design.width);
        return Vec2(scale, scale);
    }
    case ResolutionPolicy::FixedHeight: {
        const auto scale = static_cast<float>(frameH / design.height);
        return Vec2(scale, scale);
    }
    case ResolutionPolicy::ExactFit:
        break;
    }
    return Vec2(static_cast<float>(frameW / design.width),
                static_cast<float>(frameH / design.height));
}

void View::updateDesignResolution() {
    // The scale comes first because m_designSize is overwritten below with the visible size. With
    // FixedWidth, a 1080x2340 frame and a 768x1024 design, the scale is 1.40625 and the design
    // size becomes 768x1664. Running this again changes nothing, since the fixed axis keeps its
    // length.
    const Vec2 scale = scaleFor(m_frameSize, m_designSize, m_policy);
    m_scaleX = scale.x;
    m_scaleY = scale.y;
    m_designSize = visibleSizeFor(m_frameSize, m_designSize, m_policy);
    m_visibleSize = m_designSize;
    m_visibleOrigin = Vec2::ZERO;
}

// Pixels count down from the top of the frame and design points up from the bottom, hence the
// flip. At scale 1.40625 in a 1080x2340 frame, pixel (540, 0) becomes point (384, 1664).
// convertToPixels() is the inverse, so the two must change together.
Vec2 View::convertToDesign(const Vec2& pixel) const {
    return {pixel.x / m_scaleX + m_visibleOrigin.x,
            (m_frameSize.height - pixel.y) / m_scaleY + m_visibleOrigin.y};
}

Vec2 View::convertToPixels(const Vec2& point) const {
    return {(point.x - m_visibleOrigin.x) * m_scaleX,
            m_frameSize.height - (point.y - m_visibleOrigin.y) * m_scaleY};
}

void View::queueInput(const InputEvent& event) {
    m_input.push_back(event);
}

// The position stays in frame pixels while queued; dispatchQueuedInput() converts it with the
// scales in force at that time.
void View::queueTouch(InputEvent::Kind phase, int touchId, float pixelX, float pixelY) {
    InputEvent event;
    event.kind = phase;
    event.touchId = touchId;
    event.x = pixelX;
    event.y = pixelY;
    m_input.push_back(event);
}

// Appends without asking followHostKey(), and sets no modifiers on the event.
void View::queueKey(KeyCode key, bool pressed) {
    InputEvent event;
    event.kind = pressed ? InputEvent::Kind::KeyPressed : InputEvent::Kind::KeyReleased;
    event.key = key;
    m_input.push_back(event);
}

void View::dispatchQueuedInput(EventDispatcher& dispatcher) {
    // Every event in order, so a press and a release within one frame are still a tap.
    // Handlers may queue more input; that waits for the next frame.
    std::vector<InputEvent> events;
    // Swapping empties the queue and leaves this loop its own list, so a handler that queues input
    // cannot invalidate the iteration.
    events.swap(m_input);
    // A handler may drop the last outside reference to this view; this one keeps it alive until
    // the loop ends.
    retain();
    for (const InputEvent& event : events) {
        switch (event.kind) {
        case InputEvent::Kind::KeyPressed:
            dispatcher.dispatchKey(event.key, true);
            break;
        case InputEvent::Kind::KeyReleased:
            dispatcher.dispatchKey(event.key, false);
            break;
        // Every kind other than the two key kinds is treated as a touch, sent with both its design
        // point and its raw pixels.
        default: {
            const Vec2 point = convertToDesign(Vec2(event.x, event.y));
            dispatcher.dispatchTouch(event.kind, event.touchId, point.x, point.y, event.x, event.y);
            break;
        }
        }
    }
    release();
}

std::vector<InputEvent> View::takeQueuedInput() {
    std::vector<InputEvent> taken;
    taken.swap(m_input);
    return taken;
}

void View::clearQueuedInput() {
    m_input.clear();
}

void View::discardQueuedInputKeepingCancels() {
    // Touch cancels survive so that a listener following a touch still learns that it ended.
    // Everything else goes, key releases included.
    m_input.erase(std::remove_if(m_input.begin(), m_input.end(),
                                 [](const InputEvent& event) {
                                     return event.kind != InputEvent::Kind::TouchCancelled;
                                 }),
                  m_input.end());
}

View::HostEvents View::pollEvents() {
    HostEvents events;
    if (m_window == nullptr) {
        return events;
    }
    // The window appends to m_input and asks the lambda about keys while it polls, so `events` may
    // already hold a host key's result when the call returns.
    const WindowEvents window = m_window->pollEvents(
        m_input, [this, &events](const InputEvent& key) { return followHostKey(key, events); });
    // Combined with "or", so Ctrl+Q still counts when the window itself reports no quit; a plain
    // assignment would lose it. The background and foreground flags are never set by a host key
    // and are simply copied.
    events.quit = events.quit || window.quit;
    events.enteredBackground = window.enteredBackground;
    events.enteredForeground = window.enteredForeground;
    events.redraw = events.redraw || window.redraw;
    return events;
}

// Returns true when the key belongs to the host, false when it is the game's. Quit and pause are
// only noted in `events` for the caller to carry out.
bool View::followHostKey(const InputEvent& key, HostEvents& events) {
    const HostKey* row = host_keys::find(m_settings.hostKeys, key.key, key.modifiers);
    if (row == nullptr) {
        return false;
    }
    if (key.kind != InputEvent::Kind::KeyPressed) {
        return true;  // its release is the host's too
    }
    switch (row->action) {
    case HostAction::Quit:
        events.quit = true;
        break;
    case HostAction::ToggleFullscreen:
        // At once, so that what the window reads after the key maps through the new box.
        m_window->setFullscreen(!m_window->isFullscreen());
        events.redraw = true;
        break;
    case HostAction::TogglePause:
        events.pauseToggled = true;
        break;
    }
    return true;
}

void View::setFullscreen(bool fullscreen) {
    if (m_window != nullptr) {
        m_window->setFullscreen(fullscreen);
    }
}

bool View::isFullscreen() const {
    return m_window != nullptr && m_window->isFullscreen();
}

bool View::hasWindowIcon() const {
    return m_window != nullptr && m_window->hasIcon();
}

float View::getLargestPixelsPerPoint() const {
    const float shown = m_window != nullptr ? m_window->getLargestShownScale() : 1.0f;
    // The larger axis decides, so content prepared at this density is sharp enough on both. Scales
    // of 1.5 and 1.2 shown at 2 give 3 pixels per point.
    return std::max(m_scaleX, m_scaleY) * shown;
}

Renderer* View::getRenderer() const {
    return m_window == nullptr ? nullptr : &m_window->getRenderer();
}

void View::beginFrame() {
    if (m_window != nullptr) {
        // These are the scales and origin convertToDesign() uses, so a touch lands on what is
        // drawn under it.
        m_window->beginFrame(m_scaleX, m_scaleY, m_visibleOrigin.x, m_visibleOrigin.y);
    }
}

void View::endFrame() {
    if (m_window != nullptr) {
        m_window->endFrame();
    }
}

bool View::readFramePixels(std::vector<unsigned char>& rgba, int& width, int& height) const {
    return m_window != nullptr && m_window->readFrame(rgba, width, height);
}

bool View::saveFrameToPng(const std::string& path) const {
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
    if (!readFramePixels(pixels, width, height)) {
        logError("View: no frame to save to %s", path.c_str());
        return false;
    }
    // Through Image, which writes a picture whole or not at all.
    Image image;
    return image.initWithRawData(pixels.data(), width, height) && image.saveToFile(path, false);
}

void View::end() {
    m_window.reset();
}

}  // namespace engine
