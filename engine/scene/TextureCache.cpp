#include "engine/scene/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/sdl/Backend.h"
#include "engine/sdl/TextureHandle.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        if (m_reportedMissing.insert(name).second) {
            log("TextureCache: picture \"%s\" not found in the search paths", name.c_str());
        }
        return nullptr;
    }
    if (Texture2D* cached = getTextureForKey(path)) {
        return cached;
    }
    std::unique_ptr<TextureHandle> pixels = TextureHandle::fromFile(path);
    if (pixels == nullptr) {
        if (m_reportedMissing.insert(path).second) {
            log("TextureCache: cannot load picture \"%s\": %s", path.c_str(), backendError());
        }
        return nullptr;
    }
    auto* texture = new Texture2D();
    if (!texture->initWithHandle(std::move(pixels))) {
        texture->release();
        return nullptr;
    }
    texture->setPath(path);
    m_textures[path] = texture;  // the cache keeps the first reference
    return texture;
}

Texture2D* TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (texture == nullptr) {
        return nullptr;
    }
    texture->retain();
    removeTextureForKey(key);
    m_textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = m_textures.find(key);
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            m_textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        it->second->release();
        m_textures.erase(it);
    }
}

void TextureCache::removeAllTextures() {
    for (auto& entry : m_textures) {
        entry.second->release();
    }
    m_textures.clear();
    m_reportedMissing.clear();
}

}  // namespace engine
