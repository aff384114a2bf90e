/*
 * Gives a node an off-screen picture that other nodes can be drawn into, shows it through a child
 * sprite, and can write it to an image file. Drawing goes between begin() and end(), which push
 * and pop the texture as the renderer's target; m_begun records that a push is outstanding and
 * must be matched by one pop. Sizes are given in design points and turned into pixels once, at
 * initialisation, with the view's scale. Saving is put off until after the next draw, then reads
 * the pixels back and encodes them.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/TextureHandle.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>

namespace engine {
namespace {

// Takes what follows the last dot, so "shot.PNG" gives "png" and a name without a dot gives an
// empty string. The lambda takes unsigned char because std::tolower is undefined for negative
// values.
std::string lowerExtension(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) {
        return {};
    }
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// Walks the parts between slashes: "a/b.png" passes, while "a//b.png" fails on its empty part and
// "../b.png" on its "..". Only a whole part of ".." is refused, so "a..b.png" passes.
bool isSafeRelativeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') {
        return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        // On the last part find() returns npos, which min() turns into the length; start then
        // becomes length + 1 and ends the loop.
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "..") {
            return false;
        }
        start = end + 1;
    }
    // An embedded NUL would cut the path short wherever it is used as a C string.
    return name.find('\0') == std::string::npos;
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format) {
    auto* texture = new RenderTexture();
    return autoreleasedIfInitialised(texture,
                                     texture->initWithWidthAndHeight(width, height, format));
}

RenderTexture::~RenderTexture() {
    // Pops a target still pushed before the texture behind it is released.
    if (m_begun) {
        end();
    }
    if (m_texture != nullptr) {
        m_texture->release();
    }
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat) {
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    if (renderer == nullptr || director->getView() == nullptr) {
        logWarning("RenderTexture: no view to draw with");
        return false;
    }
    if (width <= 0 || height <= 0) {
        logWarning("RenderTexture: size %dx%d is not a size", width, height);
        return false;
    }
    if (!Node::init()) {
        return false;
    }
    m_pixelScale = director->getView()->getScaleX();
    // At a scale of 1.5, a width of 101 points is 151.5 and rounds to 152 pixels. The minimum of 1
    // keeps a tiny size at a small scale from rounding to zero.
    m_pixelsWide = std::max(1, static_cast<int>(std::lround(width * m_pixelScale)));
    m_pixelsHigh = std::max(1, static_cast<int>(std::lround(height * m_pixelScale)));
    auto* texture = new Texture2D();
    if (!texture->initWithHandle(
            TextureHandle::createRenderTarget(*renderer, m_pixelsWide, m_pixelsHigh))) {
        // m_texture is not set yet, so the destructor would not release this one.
        texture->release();
        return false;
    }
    texture->setContentSizeInPoints(Size(static_cast<float>(width), static_cast<float>(height)));
    // The reference from new passes to m_texture; from here the destructor releases it, even if a
    // later step fails.
    m_texture = texture;
    m_sprite = Sprite::createWithTexture(texture);
    if (m_sprite == nullptr) {
        return false;
    }
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_sprite->setPosition(width * 0.5f, height * 0.5f);
    addChild(m_sprite);
    // Must come after m_texture and the pixel sizes are set, since clear() goes through begin(),
    // which uses them.
    clear(0.0f, 0.0f, 0.0f, 0.0f);
    return true;
}

void RenderTexture::begin() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    ENGINE_ASSERT(!m_begun,
                  "RenderTexture::begin: begun already; call end() before the next begin()");
    // Where the assertion does not halt the program, a second begin() pushes nothing, so one end()
    // still balances it.
    if (renderer == nullptr || m_begun) {
        return;
    }
    TextureHandle* target = m_texture->getHandle();
    if (target == nullptr || !target->isAvailableTo(*renderer)) {
        logWarning("RenderTexture: its pixels are gone with the old view");
        return;
    }
    Renderer::Target settings;
    settings.texture = target;
    settings.pixelsWide = m_pixelsWide;
    settings.pixelsHigh = m_pixelsHigh;
    settings.scaleX = m_pixelScale;
    settings.scaleY = m_pixelScale;
    renderer->pushTarget(settings);
    // Set only once the target is pushed; beginWithClear() and clear() test it to learn whether
    // begin() succeeded.
    m_begun = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (m_begun) {
        Director::getInstance()->getRenderer()->clear(Color4B(Color4F(r, g, b, a)));
    }
}

void RenderTexture::end() {
    if (!m_begun) {
        return;
    }
    // Cleared even when the renderer is gone, as there is then no target left to pop.
    m_begun = false;
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        renderer->popTarget();
    }
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // Inside a begin()/end() pair the clear uses the target already pushed and leaves it open;
    // otherwise it opens and closes its own.
    const bool wasBegun = m_begun;
    if (!wasBegun) {
        begin();
    }
    if (m_begun) {
        Director::getInstance()->getRenderer()->clear(Color4B(Color4F(r, g, b, a)));
    }
    if (!wasBegun) {
        end();
    }
}

// True means only that the save is queued. The outcome reaches the callback later: the full path
// on success, an empty string on failure.
bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA, SaveCallback callback) {
    const std::string extension = lowerExtension(fileName);
    if (!isSafeRelativeName(fileName) ||
        (extension != "png" && extension != "jpg" && extension != "jpeg")) {
        logWarning(
            "RenderTexture::saveToFile: refused \"%s\" (a name under the writable path ending in "
            ".png, .jpg or .jpeg)",
            fileName.c_str());
        return false;
    }
    const std::string directory = FileUtils::getInstance()->getWritablePath();
    if (directory.empty()) {
        logWarning("RenderTexture::saveToFile: no writable path to save \"%s\" in",
                   fileName.c_str());
        return false;
    }
    const std::string path = directory + fileName;
    // Keeps this node alive until the queued lambda has run; the matching release() comes last
    // there because the callback is still handed this node.
    retain();
    Director::getInstance()->runAfterNextDraw([this, path, isRGBA, callback]() {
        const bool ok = saveToFileNow(path, isRGBA);
        if (callback) {
            callback(this, ok ? path : std::string());
        }
        release();
    });
    return true;
}

bool RenderTexture::readPixels(std::vector<unsigned char>& rgba, int& width, int& height) const {
    Renderer* renderer = Director::getInstance()->getRenderer();
    TextureHandle* target = renderer != nullptr ? m_texture->getHandle() : nullptr;
    if (target == nullptr || !target->isAvailableTo(*renderer)) {
        return false;
    }
    Renderer::Target settings;
    settings.texture = target;
    settings.pixelsWide = m_pixelsWide;
    settings.pixelsHigh = m_pixelsHigh;
    // Pushed just for the read and popped whether or not it succeeds, so the caller's target is
    // restored.
    renderer->pushTarget(settings);
    const bool read = renderer->readPixels(rgba, width, height);
    renderer->popTarget();
    return read;
}

bool RenderTexture::saveToFileNow(const std::string& path, bool isRGBA) const {
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
    if (!readPixels(pixels, width, height)) {
        logError("RenderTexture: nothing to save to %s", path.c_str());
        return false;
    }
    // Through Image, which writes a picture whole or not at all (JPEG always without alpha).
    Image image;
    return image.initWithRawData(pixels.data(), width, height) && image.saveToFile(path, !isRGBA);
}

}  // namespace engine
