#include "WindowIcon.h"

#include "engine/base/Log.h"
#include "engine/io/Image.h"

#include <SDL.h>

WindowIcon::WindowIcon(std::string pngPath) : m_path(std::move(pngPath)) {
    // The watch list belongs to SDL's event subsystem; holding a reference to it here keeps
    // the list alive from before the engine starts video until this object is gone.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
        SDL_AddEventWatch(&WindowIcon::onEvent, this);
        m_watching = true;
    } else {
        engine::logWarning("brimble: no window icon (SDL events: %s)", SDL_GetError());
    }
}

WindowIcon::~WindowIcon() {
    if (m_watching) {
        SDL_DelEventWatch(&WindowIcon::onEvent, this);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}

int WindowIcon::onEvent(void* self, SDL_Event* event) {
    // Watches may run on whichever thread pushed the event, so this only notes the window;
    // apply() does the work on the main thread.
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SHOWN) {
        uint32_t none = 0;
        static_cast<WindowIcon*>(self)->m_windowId.compare_exchange_strong(none,
                                                                           event->window.windowID);
    }
    return 1;
}

bool WindowIcon::apply() {
    if (m_tried) {
        return false;
    }
    SDL_Window* window = SDL_GetWindowFromID(m_windowId.load());
    if (window == nullptr) {
        return false;
    }
    m_tried = true;
    // Through the engine's one guarded decode, like every other picture the game reads.
    engine::Image picture;
    if (!picture.initWithImageFile(m_path)) {
        engine::logWarning("brimble: no window icon: cannot load %s", m_path.c_str());
        return false;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(picture.getData()), picture.getWidth(), picture.getHeight(), 32,
        picture.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) {
        engine::logWarning("brimble: no window icon: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    m_applied = true;
    return true;
}
