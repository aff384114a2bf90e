/*
 * Follows controllers as they come and go by turning SDL's device events into opened and closed
 * handles. The map of open handles is keyed by instance id, which lets a removal find the handle
 * that an earlier addition stored; whatever is left is closed on destruction.
 */
#include "engine/sdl/internal/GameControllers.h"

#include "engine/base/Log.h"

#include <SDL.h>

namespace engine {

GameControllers::GameControllers() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        logWarning("GameControllers: no game controller support: %s", SDL_GetError());
        return;
    }
    m_started = true;
}

GameControllers::~GameControllers() {
    for (auto& [id, controller] : m_open) {
        SDL_GameControllerClose(controller);
    }
    m_open.clear();
    // SDL counts the starts of a subsystem, so only a start that succeeded may be matched by a
    // quit. The handles are closed first, while the subsystem still runs.
    if (m_started) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool GameControllers::handleDeviceEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // The added event carries a device index; everything after it, the instance id.
        const int index = event.cdevice.which;
        if (!m_started || !SDL_IsGameController(index)) {
            return true;
        }
        SDL_GameController* controller = SDL_GameControllerOpen(index);
        if (controller == nullptr) {
            logWarning("GameControllers: cannot open controller %d: %s", index, SDL_GetError());
            return true;
        }
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // Opening a device twice returns the same controller with a higher reference count, so
        // this close drops only the extra reference.
        if (m_open.count(id) != 0) {
            SDL_GameControllerClose(controller);  // reported twice; keep the first
            return true;
        }
        m_open[id] = controller;
        const char* name = SDL_GameControllerName(controller);
        log("GameControllers: \"%s\" connected", name != nullptr ? name : "controller");
        return true;
    }
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        const auto found = m_open.find(event.cdevice.which);
        if (found != m_open.end()) {
            SDL_GameControllerClose(found->second);
            m_open.erase(found);
            log("GameControllers: a controller was disconnected");
        }
        return true;
    }
    return false;
}

}  // namespace engine
