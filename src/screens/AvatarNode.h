#pragma once

#include "engine/scene/MenuItemSprite.h"
#include "screens/AvatarDownloadDelegate.h"
#include "screens/AvatarDownloader.h"

#include <memory>
#include <string>

class AvatarNodeDelegate;

/// A button showing a player's profile picture: the default picture at once, the profile
/// picture when it arrives (from the cache or the picture service, 0.15 s after the node is
/// built or pointed at a profile). Pressed, it tells its AvatarNodeDelegate. When the node
/// leaves the running scene it drops its downloader, so a picture that arrives later never
/// reaches it. Main thread only.
class AvatarNode : public engine::MenuItemSprite, public AvatarDownloadDelegate {
public:
    /// Seconds between pointing a node at a profile and starting its download.
    static constexpr float kDownloadDelay = 0.15f;

    /// A new autoreleased node for `profileId` (empty: no download) showing picture
    /// `defaultImg` until the profile picture arrives; null (logged) when the default
    /// picture cannot be loaded.
    static AvatarNode* create(const std::string& profileId, const std::string& defaultImg);

    ~AvatarNode() override;

    /// Default picture as normal image, a grey copy as selected image, position (0, 0); a
    /// non-empty id schedules the download. False (logged) without a default picture.
    bool initWithProfile(const std::string& profileId, const std::string& defaultImg);

    /// Shows `sprite` as the normal image and a grey copy of it as the selected image.
    void onDownloadSuccess(engine::Sprite* sprite, AvatarDownloader* downloader) override;

    virtual std::string getProfileId() const;
    virtual void setProfileId(std::string profileId);
    /// File name of the picture shown until the profile picture arrives.
    virtual std::string getDefaultImg() const;
    virtual void setDefaultImg(std::string defaultImg);
    /// Told of presses; not owned, may be null.
    virtual AvatarNodeDelegate* getDelegate() const;
    virtual void setDelegate(AvatarNodeDelegate* delegate);

    /// Leaves the running scene, then drops the downloader (its late picture reaches nobody).
    void onExit() override;

    /// Starts a downloader for the profile at twice the normal image's size (pixels).
    void autoDownloadContent(float dt);
    /// Points the node at `profileId`; a non-empty `defaultImg` replaces the default picture.
    /// Both images show the default picture again, and an id that is neither empty nor
    /// begins with '_' schedules a download. Any download of the earlier profile is dropped.
    void update(const std::string& profileId, const std::string& defaultImg);
    using engine::MenuItemSprite::update;
    /// The node's press call-back: tells the delegate.
    void avatarNodeCallback(engine::Ref* sender);

    /// The downloader working for the node, or null.
    AvatarDownloader* getDownloader() const { return m_downloader.get(); }

protected:
    AvatarNode() = default;

private:
    void dropDownloader();

    std::string m_profileId;
    std::string m_defaultImg;
    AvatarNodeDelegate* m_delegate = nullptr;
    std::unique_ptr<AvatarDownloader> m_downloader;
};
