/*
 * Holds one texture's backend handle together with its pixel size, its smoothing choice and its
 * path. Images, raw pixels and ready handles all end in initWithHandle(), the one place that fills
 * in the handle and pixel size. Smoothing and path may be set before or after that: they are
 * remembered here and passed on to whichever handle is present.
 */
#include "engine/scene/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/Image.h"
#include "engine/sdl/TextureHandle.h"

namespace engine {

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() = default;

bool Texture2D::initWithImage(Image* image) {
    if (image == nullptr || image->getData() == nullptr) {
        logWarning("Texture2D::initWithImage: empty image");
        return false;
    }
    return initWithData(image->getData(), image->getWidth(), image->getHeight());
}

bool Texture2D::initWithData(const unsigned char* rgba, int pixelsWide, int pixelsHigh) {
    return initWithHandle(TextureHandle::fromRgba(rgba, pixelsWide, pixelsHigh));
}

bool Texture2D::initWithHandle(std::unique_ptr<TextureHandle> handle) {
    // A null handle, including one from a failed fromRgba(), changes nothing: an earlier handle
    // and its size stay.
    if (handle == nullptr) {
        return false;
    }
    if (handle->isSmooth() != m_antiAlias) {
        handle->setSmooth(m_antiAlias);
    }
    handle->setName(m_path);
    m_handle = std::move(handle);
    m_pixelsWide = m_handle->getPixelsWide();
    m_pixelsHigh = m_handle->getPixelsHigh();
    return true;
}

void Texture2D::setPath(const std::string& path) {
    m_path = path;
    if (m_handle != nullptr) {
        m_handle->setName(path);
    }
}

Size Texture2D::getContentSize() const {
    // A fixed size counts only when both sides are above zero. Otherwise 200 pixels at a factor of
    // 2 measure 100 points, and without a Director the factor is 1.
    if (m_pointSize.width > 0.0f && m_pointSize.height > 0.0f) {
        return m_pointSize;
    }
    float factor = 1.0f;
    if (Director* director = Director::getInstanceIfAlive()) {
        factor = director->getContentScaleFactor();
    }
    return {m_pixelsWide / factor, m_pixelsHigh / factor};
}

void Texture2D::setAntiAliasTexParameters() {
    m_antiAlias = true;
    if (m_handle != nullptr) {
        m_handle->setSmooth(true);
    }
}

void Texture2D::setAliasTexParameters() {
    m_antiAlias = false;
    if (m_handle != nullptr) {
        m_handle->setSmooth(false);
    }
}

}  // namespace engine
