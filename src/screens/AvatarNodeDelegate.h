#pragma once

class AvatarNode;

/// Told when a player presses an AvatarNode. Called on the main thread.
class AvatarNodeDelegate {
public:
    /// `node` was pressed (a touch began and ended on it).
    virtual void onAvatarClicked(AvatarNode* node) = 0;

    virtual ~AvatarNodeDelegate() = default;
};
