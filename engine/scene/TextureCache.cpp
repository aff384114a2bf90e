#include "engine/scene/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"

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
    // A picture that gave nothing once is treated as missing from then on: it is neither
    // decoded nor reported again.
    if (m_reportedMissing.count(path) != 0) {
        return nullptr;
    }
    // Through Image, the one guarded decode: a damaged or cut-short file is refused there,
    // in one line that names it.
    Image image;
    if (!image.initWithImageFile(path)) {
        m_reportedMissing.insert(path);
        return nullptr;
    }
    auto* texture = new Texture2D();
    if (!texture->initWithImage(&image)) {
        m_reportedMissing.insert(path);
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
