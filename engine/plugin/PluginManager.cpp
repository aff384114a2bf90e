/*
 * Builds plug-ins from factories registered by name and keeps one instance of each. loadPlugin
 * looks among the loaded ones first, so a second call returns the same pointer until unloadPlugin
 * destroys the instance.
 */
#include "engine/plugin/PluginManager.h"

#include "engine/base/Log.h"
#include "engine/plugin/AdsAdmob.h"

namespace engine {
namespace plugin {

PluginManager* PluginManager::getInstance() {
    static PluginManager manager;
    return &manager;
}

PluginManager::PluginManager() {
    m_factories["AdsAdmob"] = [] { return std::make_unique<AdsAdmob>(); };
}

PluginProtocol* PluginManager::loadPlugin(const std::string& name) {
    auto loaded = m_plugins.find(name);
    if (loaded != m_plugins.end()) {
        return loaded->second.get();
    }
    auto factory = m_factories.find(name);
    if (factory == m_factories.end() || !factory->second) {
        engine::logWarning("PluginManager: no plug-in named \"%s\"", name.c_str());
        return nullptr;
    }
    std::unique_ptr<PluginProtocol> plugin = factory->second();
    // Nothing is stored on failure, so the next load calls the factory again.
    if (!plugin) {
        engine::logWarning("PluginManager: plug-in \"%s\" failed to load", name.c_str());
        return nullptr;
    }
    PluginProtocol* result = plugin.get();
    m_plugins[name] = std::move(plugin);
    return result;
}

void PluginManager::unloadPlugin(const std::string& name) {
    m_plugins.erase(name);
}

void PluginManager::registerPlugin(const std::string& name, Factory factory) {
    // An instance already loaded stays as it is; the new factory is used at the first load after
    // an unload.
    m_factories[name] = std::move(factory);
}

}  // namespace plugin
}  // namespace engine
