#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "shell/CommonLayer.h"

class ScaleMenuItem;

/// The game-over screen, laid over the finished game: the box with the score, the best
/// score and the medal egg for the score, and replay, home, leaderboard and share. It hides
/// the banner on entering and asks for it again 2.5 s later.
class OverLayer : public CommonLayer {
public:
    /// Menu tags of the buttons, which overMenuItemCallback switches on.
    enum Tag { kTagReplay = 1, kTagHome = 2, kTagLeaderboard = 3, kTagShare = 4 };

    /// A new autoreleased game-over layer.
    static OverLayer* create();
    /// A new scene holding one new game-over layer (the game lays the layer over itself).
    static engine::Scene* createScene();

    ~OverLayer() override;

    /// Builds the screen over "over_bg.png". Returns true.
    bool init() override;
    /// Each time: hides the banner and reports the "Game Over Screen" view.
    void onEnter() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    void addSprites() override;
    /// Score and best labels in the box.
    void addLabels() override;
    /// Leaderboard, share and home under the replay button.
    void addMenuItems() override;
    /// The menu, the replay button, the box, the title and the medal.
    void addMenus() override;
    void addProgressBars() override;
    void addTables() override;
    /// The banner again after 2.5 s.
    void addActions() override;

    /// Every button's call-back, by the sender's tag. Plays no click.
    void overMenuItemCallback(engine::Ref* sender);
    /// Enter, Space or a controller's south button presses replay, as a tap on it does.
    void onKeyPressed(engine::KeyCode keyCode, engine::Event* event) override;
    /// The share button: the social network's dialog where there is one; otherwise this
    /// screen saved as a score card (ScoreCard), a notice saying where, and the network's
    /// web share page when the game has a page of its own to link to.
    void shareScore();

    /// The medal picture for `score`: plain below 20, bronze from 20, silver from 40, gold
    /// from 60.
    static const std::string& medalPicture(int score);

    engine::Label* getScoreLabel() const { return m_scoreLabel; }
    engine::Label* getBestLabel() const { return m_bestLabel; }
    engine::Sprite* getMedal() const { return m_medal; }
    engine::Sprite* getBox() const { return m_box; }
    engine::Sprite* getTitle() const { return m_title; }
    ScaleMenuItem* getReplayItem() const { return m_replayItem; }

protected:
    OverLayer();

private:
    engine::Label* m_scoreLabel;
    engine::Label* m_bestLabel;
    engine::Sprite* m_medal;
    engine::Sprite* m_box;
    engine::Sprite* m_title;
    ScaleMenuItem* m_replayItem;
};
