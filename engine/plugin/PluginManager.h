#pragma once

#include "engine/plugin/PluginProtocol.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {
namespace plugin {

/// Loads plug-ins by name and owns them. "AdsAdmob" is built in (the desktop banner);
/// more factories can be registered. Main thread only.
class PluginManager {
public:
    using Factory = std::function<std::unique_ptr<PluginProtocol>()>;

    static PluginManager* getInstance();

    /// The plug-in named `name`, built on first load and kept; null (and a log line) when
    /// no plug-in has that name.
    PluginProtocol* loadPlugin(const std::string& name);

    /// Destroys the plug-in `name` if it is loaded; its pointers become invalid.
    void unloadPlugin(const std::string& name);

    /// Makes `name` loadable through `factory` (replaces an earlier factory).
    void registerPlugin(const std::string& name, Factory factory);

private:
    PluginManager();

    std::map<std::string, Factory> m_factories;
    std::map<std::string, std::unique_ptr<PluginProtocol>> m_plugins;
};

}  // namespace plugin
}  // namespace engine
