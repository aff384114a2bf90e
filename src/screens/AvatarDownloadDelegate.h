#pragma once

namespace engine {
class Sprite;
}

class AvatarDownloader;

/// Hears of a profile picture that an AvatarDownloader has made. Called on the main thread,
/// either from inside the downloader's start (a picture found in the cache) or when its
/// request completes.
class AvatarDownloadDelegate {
public:
    /// Receives the picture as a new autoreleased sprite made by `downloader`. The delegate
    /// may keep or delete the downloader from here; the downloader touches nothing of its
    /// own after this call returns.
    virtual void onDownloadSuccess(engine::Sprite* sprite, AvatarDownloader* downloader) = 0;

    virtual ~AvatarDownloadDelegate() = default;
};
