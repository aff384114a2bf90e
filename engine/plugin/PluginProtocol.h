#pragma once

#include <string>

namespace engine {
namespace plugin {

/// Base of every plug-in the PluginManager loads by name. Plug-ins are owned by the
/// manager and live until they are unloaded. Main thread only; each plug-in hands its
/// results to its listener on the main thread (through the main-thread queue).
class PluginProtocol {
public:
    virtual ~PluginProtocol() = default;

    /// The name the plug-in was loaded by ("AdsAdmob").
    virtual std::string getPluginName() const = 0;

    /// Version text of the plug-in.
    virtual std::string getPluginVersion() const = 0;

    /// Switches the plug-in's verbose logging on or off.
    virtual void setDebugMode(bool debug) { m_debugMode = debug; }

    /// True after setDebugMode(true).
    bool isDebugMode() const { return m_debugMode; }

private:
    bool m_debugMode = false;
};

}  // namespace plugin
}  // namespace engine
