#pragma once

#include "engine/io/PictureGuard.h"

#include <memory>
#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
class Sprite;
}  // namespace engine

class AvatarDownloadDelegate;

/// Fetches the profile picture of one social-network profile id at one size, keeps it in a
/// file cache in the writable directory ("<id>_<width>_<height>.jpg", never deleted or
/// refreshed here) and hands it to its delegate as a new sprite.
///
/// A plain object owned by whoever creates it. Deleting it is safe at any time, also while
/// its request is in flight: the request's call-back holds only a link that the destructor
/// cuts, so a late completion still fills the cache but reaches no delegate.
///
/// Profile ids come from outside the program and go into a file name and a request address,
/// so only ids made of letters, digits, '_' and '-' are used; any other id downloads
/// nothing. A picture far larger than the size asked for (limitsFor) is refused before it
/// is decoded, so it never becomes a texture or a cache file. Failures are logged and leave
/// the delegate unaware. Main thread only.
class AvatarDownloader {
public:
    /// Null for an empty id. Otherwise a new downloader that starts at once (see init()).
    static AvatarDownloader* create(const std::string& profileId, float width, float height);
    /// The same with `delegate` attached before the start, so that it also hears of a
    /// picture found in the cache during the start.
    static AvatarDownloader* create(const std::string& profileId, float width, float height,
                                    AvatarDownloadDelegate* delegate);

    /// Base address of the picture service requests go to (no trailing '/'); an empty
    /// address restores the build setting. Tests point it at a local server.
    static void setPictureServiceUrl(const std::string& url);
    static std::string getPictureServiceUrl();
    /// What a picture asked for at `width` x `height` may measure: up to four times that a
    /// side (at least 256 pixels a side); a larger one is refused before it is decoded.
    static engine::PictureLimits limitsFor(int width, int height);
    /// True for a non-empty id of letters, digits, '_' and '-' only.
    static bool isValidProfileId(const std::string& profileId);

    AvatarDownloader();
    AvatarDownloader(const AvatarDownloader&) = delete;
    AvatarDownloader& operator=(const AvatarDownloader&) = delete;

    /// Stores the id and the size (pixels, truncated to integers) and starts the download.
    /// False, with one log line, for an id of other characters or a size below 1 pixel.
    virtual bool init(const std::string& profileId, float width, float height);
    /// A new sprite of the picture file at full path `path`, or null (logged).
    virtual engine::Sprite* generateSprite(const std::string& path);

    /// Width of the picture asked for, pixels (72 by default).
    virtual int getWidth() const;
    virtual void setWidth(int width);
    /// Height of the picture asked for, pixels (72 by default).
    virtual int getHeight() const;
    virtual void setHeight(int height);
    /// The delegate told of the picture; not owned, may be null.
    virtual AvatarDownloadDelegate* getDelegate() const;
    virtual void setDelegate(AvatarDownloadDelegate* delegate);

    virtual ~AvatarDownloader();

    /// Serves the picture from the cache at once (telling the delegate from inside this
    /// call) or sends the request for it.
    virtual void startDownloadingAvatar();
    /// True when `fileName` exists in the writable directory.
    virtual bool isExistsAvatar(const std::string& fileName);
    /// Completion of the request: caches the picture and tells the delegate. A failure, or
    /// a body that is no picture, is logged and reaches nobody.
    virtual void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    /// The profile id given to init().
    const std::string& getProfileId() const { return m_profileId; }

private:
    struct RequestLink;

    int m_width = 72;
    int m_height = 72;
    AvatarDownloadDelegate* m_delegate = nullptr;
    std::string m_profileId;
    std::shared_ptr<RequestLink> m_link;
};
