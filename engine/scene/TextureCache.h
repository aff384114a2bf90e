#pragma once

#include "engine/scene/Texture2D.h"
#include "engine/sdl/TextureHandle.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

/// Pictures loaded once: textures are kept by the full path FileUtils resolves, so the same
/// picture named through two search paths is loaded once. Main thread only.
///
/// A folder of pictures may say what its pictures measure in "picture-sizes.txt", a line
/// "NAME WIDTH HEIGHT" each (pixels at the content scale factor; "#" starts a comment): its
/// files may then hold fewer pixels than they measure, drawn for the largest screen they
/// serve. A picture the list does not name measures its own pixels. Pictures are held at no
/// more pixels than the screen can show (setHeldScaleSource()), shrunk once at load.
class TextureCache {
public:
    /// The name of a folder's list of picture sizes.
    static constexpr const char* kPictureSizesFile = "picture-sizes.txt";

    static TextureCache* getInstance();

    /// Where the most pixels worth holding per measured pixel comes from (the Director
    /// tells it: the largest size the screen shows a picture at over the content scale
    /// factor); 0 or no source keeps every pixel of a file.
    void setHeldScaleSource(std::function<float()> source) { m_heldScale = std::move(source); }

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

    struct Measure {
        int wide = 0;
        int high = 0;
    };
    using FolderSizes = std::unordered_map<std::string, Measure>;
    /// What `path` measures by its folder's list; zeros when the list does not say.
    Measure measureOf(const std::string& path);
    FolderSizes readFolderSizes(const std::string& folder) const;
    /// The file at `path` decoded again through Image, for a renderer that needs the pixels
    /// after the first one took them.
    static PixelSource decodeAgain(const std::string& path);

    std::unordered_map<std::string, Texture2D*> m_textures;
    std::unordered_set<std::string> m_reportedMissing;
    std::unordered_map<std::string, FolderSizes> m_folderSizes;
    std::function<float()> m_heldScale;
};

}  // namespace engine
