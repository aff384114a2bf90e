/*
 * Builds a picture button from a default image and swaps in the profile picture once a downloader
 * delivers it. Building the node or calling update() sets a timer; the timer starts the
 * downloader, which answers through onDownloadSuccess(). The node owns one downloader at a time
 * and is its delegate, so abandoning a download goes through dropDownloader(). A press travels
 * from the menu item's call-back to the node's own delegate.
 */
#include "screens/AvatarNode.h"

#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "screens/AvatarNodeDelegate.h"

namespace {

// Names the pending download timer, so that update() can cancel what initWithProfile() or an
// earlier update() scheduled.
const char* const kDownloadKey = "autoDownloadContent";
const engine::Color3B kPressedTint{166, 166, 166};

}  // namespace

AvatarNode* AvatarNode::create(const std::string& profileId, const std::string& defaultImg) {
    auto* node = new AvatarNode();
    return engine::autoreleasedIfInitialised(node, node->initWithProfile(profileId, defaultImg));
}

AvatarNode::~AvatarNode() {
    dropDownloader();
}

bool AvatarNode::initWithProfile(const std::string& profileId, const std::string& defaultImg) {
    setProfileId(profileId);
    setDefaultImg(defaultImg);

    // Two sprites of the one file, because the pressed image carries a tint of its own.
    engine::Sprite* normal = engine::Sprite::create(m_defaultImg);
    engine::Sprite* selected = engine::Sprite::create(m_defaultImg);
    if (normal == nullptr || selected == nullptr) {
        engine::logWarning("AvatarNode::cannot load default image '%s'", m_defaultImg.c_str());
        return false;
    }
    selected->setColor(kPressedTint);
    if (!initWithNormalSprite(normal, selected, nullptr,
                              [this](engine::Ref* sender) { avatarNodeCallback(sender); })) {
        return false;
    }
    setPosition(0.0f, 0.0f);

    if (!m_profileId.empty()) {
        scheduleOnce([this](float dt) { autoDownloadContent(dt); }, kDownloadDelay, kDownloadKey);
    }
    return true;
}

void AvatarNode::onDownloadSuccess(engine::Sprite* sprite, AvatarDownloader* /*downloader*/) {
    // The node already holds the downloader it made; the pointer it is handed is that one.
    if (sprite == nullptr) {
        return;
    }
    // The grey sprite shares the texture of the new picture; the tint belongs to the sprite, so
    // the normal image keeps its colours.
    engine::Sprite* grey = engine::Sprite::createWithTexture(sprite->getTexture());
    if (grey != nullptr) {
        grey->setColor(kPressedTint);
    }
    setNormalImage(sprite);
    setSelectedImage(grey);
}

std::string AvatarNode::getProfileId() const {
    return m_profileId;
}

void AvatarNode::setProfileId(std::string profileId) {
    m_profileId = std::move(profileId);
}

std::string AvatarNode::getDefaultImg() const {
    return m_defaultImg;
}

void AvatarNode::setDefaultImg(std::string defaultImg) {
    m_defaultImg = std::move(defaultImg);
}

AvatarNodeDelegate* AvatarNode::getDelegate() const {
    return m_delegate;
}

void AvatarNode::setDelegate(AvatarNodeDelegate* delegate) {
    m_delegate = delegate;
}

void AvatarNode::onExit() {
    engine::MenuItemSprite::onExit();
    dropDownloader();
}

void AvatarNode::autoDownloadContent(float /*dt*/) {
    // A download still running for this node is replaced; its picture must not land later.
    dropDownloader();
    // Twice the shown size is asked for: a 50 x 50 image requests 100 x 100 pixels. A refused id
    // or size makes create() return null, which leaves the node with no downloader.
    const engine::Size size = getNormalImage()->getContentSize();
    // The node is the delegate before the downloader looks in its cache, so a cached picture
    // reaches it from inside create().
    m_downloader.reset(
        AvatarDownloader::create(m_profileId, 2.0f * size.width, 2.0f * size.height, this));
}

void AvatarNode::update(const std::string& profileId, const std::string& defaultImg) {
    dropDownloader();
    // The timer reads m_profileId when it fires, so one left from the earlier profile would start
    // a download for the new id, even one beginning with '_'.
    unschedule(kDownloadKey);

    setProfileId(profileId);
    // A new default picture that does not load is not taken: the node keeps the one it has.
    const std::string picture = defaultImg.empty() ? m_defaultImg : defaultImg;
    // Both sprites are made before either image is replaced, so a failed load cannot leave a mixed
    // pair. The new profile id stays in force either way.
    engine::Sprite* normal = engine::Sprite::create(picture);
    engine::Sprite* selected = engine::Sprite::create(picture);
    if (normal != nullptr && selected != nullptr) {
        setDefaultImg(picture);
        setNormalImage(normal);
        setSelectedImage(selected);
    } else {
        engine::logWarning("AvatarNode::cannot load default image '%s'; pictures kept",
                           picture.c_str());
    }

    if (!m_profileId.empty() && m_profileId[0] != '_') {
        scheduleOnce([this](float dt) { autoDownloadContent(dt); }, kDownloadDelay, kDownloadKey);
    }
}

void AvatarNode::avatarNodeCallback(engine::Ref* /*sender*/) {
    if (m_delegate != nullptr) {
        m_delegate->onAvatarClicked(this);
    }
}

void AvatarNode::dropDownloader() {
    if (m_downloader != nullptr) {
        // Deleting the downloader cuts its request's link, so a late answer can still fill the
        // cache but finds no node to call.
        m_downloader->setDelegate(nullptr);
        m_downloader.reset();
    }
}
