#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Size.h"

#include <memory>
#include <string>

namespace engine {

class Image;
class TextureHandle;

/// Pixels that sprites draw. A texture of N pixels measures N / content scale factor
/// design points. The pixels stay in memory and go to the renderer on first draw, so a
/// texture can be made before the view exists. Loaders return [[nodiscard]] bool.
class Texture2D : public Ref {
public:
    enum class PixelFormat { RGBA8888 };

    Texture2D();
    ~Texture2D() override;

    /// Takes a copy of the image's pixels. False for an empty image.
    [[nodiscard]] bool initWithImage(Image* image);
    /// Takes a copy of raw RGBA8888 pixels, rows top to bottom.
    [[nodiscard]] bool initWithData(const unsigned char* rgba, int pixelsWide, int pixelsHigh);
    /// Takes a texture the backend made (a picture file, rendered text, a render target).
    /// False for null.
    [[nodiscard]] bool initWithHandle(std::unique_ptr<TextureHandle> handle);

    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    /// Size in design points: pixels / content scale factor at the time of the call, or
    /// the size given to setContentSizeInPoints().
    Size getContentSize() const;
    /// Fixes the size in points (render targets measure by the view's scale instead).
    void setContentSizeInPoints(const Size& size) { m_pointSize = size; }
    /// The full path this texture was loaded from (empty if none).
    const std::string& getPath() const { return m_path; }
    void setPath(const std::string& path);

    /// Smooth (linear) or pixelated (nearest) scaling; smooth by default.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    /// The backend's texture, which a Renderer draws; null before a successful init.
    TextureHandle* getHandle() const { return m_handle.get(); }

private:
    std::unique_ptr<TextureHandle> m_handle;
    Size m_pointSize;
    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    bool m_antiAlias = true;
    std::string m_path;
};

}  // namespace engine
