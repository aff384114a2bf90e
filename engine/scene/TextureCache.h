#pragma once

#include "engine/base/PicturePart.h"
#include "engine/base/Size.h"
#include "engine/scene/PicturePrefetch.h"
#include "engine/scene/Texture2D.h"
#include "engine/sdl/TextureHandle.h"

#include <functional>
#include <memory>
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
    /// The same, holding only the middle `part` of the picture: a picture that never moves
    /// and is larger than the screen need not hold what lies beyond its edges. It measures
    /// what the whole picture measures, and draws nothing outside the part; cached apart
    /// from the whole picture.
    Texture2D* addImage(const std::string& name, const PicturePart& part);
    /// What picture `name` measures, in pixels (its folder's list, else its header), without
    /// decoding it; zero when it is missing or not a picture.
    Size measureImage(const std::string& name);
    /// Where pictures go as soon as they are made (the Director tells it: the view's
    /// renderer, while there is one), so that their decoded pixels are let go at once.
    void setUploadTarget(std::function<Renderer*()> target) { m_uploadTarget = std::move(target); }
    /// Caches `texture` under `key` (replacing any texture there); returns it.
    Texture2D* addTexture(Texture2D* texture, const std::string& key);
    /// The cached texture of full path `key`, or null.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    /// Drops every picture decoded from a file that nothing but the cache holds (the
    /// pictures of a screen left); they are decoded again when asked for. Textures handed
    /// in through addTexture() stay.
    void removeUnusedTextures();
    void removeTextureForKey(const std::string& key);
    /// Drops every texture (and the record of missing names, and the pictures decoded ahead).
    void removeAllTextures();

    /// A picture to decode ahead: a name as addImage() takes it, and its part.
    struct Ahead {
        std::string name;
        PicturePart part;
    };
    /// Starts decoding `pictures` on a thread of their own (names resolved here, now), so
    /// that addImage() of one of them only takes its pixels (PicturePrefetch). For the
    /// first screen's pictures while the main thread waits for the renderer to start.
    /// Given the held scale the cache's source will say by then (setHeldScaleSource()),
    /// they are shrunk there too; a picture shrunk for a scale that turns out otherwise is
    /// decoded again here. Replaces what was decoded ahead before.
    void decodeAhead(const std::vector<Ahead>& pictures, float heldPerMeasured = 0.0f);
    /// What came of the pictures decoded ahead: how many were asked for; how many addImage()
    /// took as they came; how many of those asked for it decoded again itself (they did not
    /// decode, or were shrunk for another scale); and how many it decoded meanwhile that
    /// were not asked for.
    struct AheadReport {
        size_t requested = 0;
        size_t taken = 0;
        size_t decodedAgain = 0;
        size_t decodedBeside = 0;
    };
    /// Lets go of the pictures decoded ahead that nothing took (after the first frame),
    /// without waiting for the thread.
    AheadReport dropDecodedAhead();
    size_t getTextureCount() const { return m_textures.size(); }

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    TextureCache() = default;
    ~TextureCache();

    using FolderSizes = std::unordered_map<std::string, ListedSize>;
    /// What `path` measures by its folder's list; zeros when the list does not say.
    ListedSize measureOf(const std::string& path);
    FolderSizes readFolderSizes(const std::string& folder) const;
    /// The file at `path` decoded again through Image, for a renderer that needs the pixels
    /// after the first one took them.
    static PixelSource decodeAgain(const std::string& path, const PicturePart& part);
    /// The full path of picture `name`, or empty (logged once) when it is not found.
    std::string resolve(const std::string& name);
    /// The key suffix of a part's texture.
    static std::string partSuffix(const PicturePart& part);
    /// How `picture`, decoded from `path`, is held now.
    PictureFit fitOf(const std::string& path, const DecodedPicture& picture);

    /// The pixels of `path` and `part`: decoded ahead (if shrunk, for the scale held now),
    /// or decoded now (decodePicture(), as is a read again for a later renderer). False
    /// when they cannot be had.
    bool decodedPicture(const std::string& path, const PicturePart& part, DecodedPicture& picture);

    std::unordered_map<std::string, Texture2D*> m_textures;
    std::unique_ptr<PicturePrefetch> m_ahead;
    /// The last one let go, kept until the next goes or the cache is emptied, so that nothing
    /// waits for its thread to finish the picture it may still be decoding.
    std::unique_ptr<PicturePrefetch> m_aheadStopped;
    AheadReport m_aheadReport;
    std::unordered_set<std::string> m_reportedMissing;
    std::unordered_map<std::string, FolderSizes> m_folderSizes;
    std::function<float()> m_heldScale;
    std::function<Renderer*()> m_uploadTarget;
};

}  // namespace engine
