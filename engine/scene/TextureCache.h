#pragma once

#include "engine/scene/Texture2D.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

/// Pictures loaded once: textures are kept by the full path FileUtils resolves, so the same
/// picture named through two search paths is loaded once. Main thread only.
class TextureCache {
public:
    static TextureCache* getInstance();

    /// The texture of picture `name` (a name found through the search paths, or a full
    /// path), decoded through Image on first use. Null when the file is missing or not a
    /// picture; that is logged once per name. The cache keeps the texture; retain it to
    /// keep it beyond removeAllTextures().
    Texture2D* addImage(const std::string& name);
    /// Caches `texture` under `key` (replacing any texture there); returns it.
    Texture2D* addTexture(Texture2D* texture, const std::string& key);
    /// The cached texture of full path `key`, or null.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    /// Drops every texture (and the record of missing names).
    void removeAllTextures();
    size_t getTextureCount() const { return m_textures.size(); }

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    TextureCache() = default;
    ~TextureCache();

    std::unordered_map<std::string, Texture2D*> m_textures;
    std::unordered_set<std::string> m_reportedMissing;
};

}  // namespace engine
