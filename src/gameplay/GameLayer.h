#pragma once

#include "engine/base/KeyCode.h"
#include "engine/input/Event.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "gameplay/EggDelegate.h"
#include "gameplay/GameState.h"
#include "gameplay/NestDelegate.h"

#include <vector>

class EggSprite;
class NestSprite;

/// Where a game is played: one egg, a column of sliding nests, the score label, and the
/// rules that turn taps, landings and falls into points and the end of the game.
class GameLayer : public engine::Layer, public EggDelegate, public NestDelegate {
public:
    /// A new game layer, autoreleased; null when it cannot be built.
    static GameLayer* create();

    /// Builds the sky clouds, labels, egg and nests, starts the slides and listens for
    /// taps and keys.
    bool init() override;
    /// Each time the layer enters the running scene: score 0, banner, screen view.
    void onEnter() override;
    /// Leaving the running scene: the layer's own handling only.
    void onExit() override;
    /// A tap jumps (jumpIfReady). Claims every touch.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    /// Space, Up or a controller's south button jumps as a tap does (jumpIfReady).
    void onKeyPressed(engine::KeyCode keyCode, engine::Event* event);
    /// What a tap on the game does: while the game is playing and the egg is not in the air,
    /// the jump sound and the jump (and the jump hint goes). True when the egg jumped.
    bool jumpIfReady();

    /// Never sent; does nothing.
    void onEggWillDie() override;
    /// Ends the game.
    void onEggDidDie() override;
    /// A landing: sound, and above a quarter of the screen a scroll and a point.
    void onEggOnNest(NestSprite* nest) override;
    /// Does nothing: leaving a nest changes no rule.
    void onNestPassed(NestSprite* nest) override;
    /// Moves a nest that left the screen at the bottom to one spacing above the top nest.
    void onNestDisable(NestSprite* nest) override;
    /// The phase of the game.
    virtual GameState getState();
    virtual void setState(GameState state);

    /// The three still clouds.
    void addSprites();
    /// The "Score" caption and the score value under it, and the jump hint when it is due.
    void addLabels();
    /// The egg (z-order 2, tag 2), ready, reporting to this layer.
    void addEgg();
    /// Enough nests (z-order 3, tag 3) to fill the screen, positioned, with the egg seated.
    void addNests();
    /// New random x for every nest, links rebuilt bottom up, the egg in the first nest.
    void setNestPositions();
    /// Seats the egg in the first nest and starts play.
    void startEgg();
    /// Sets the column moving (addNestActions).
    void addActions();
    /// Sets every nest sliding, neighbours in opposite directions.
    void addNestActions();
    /// Freezes every nest.
    void stopAllNests();
    /// Game over: freeze the column and lay the game-over screen over the layer.
    void updateGameOver();
    /// Replay: a new game in place with the same egg and nests.
    void updateResetGame();

    /// The one egg (for tests and the desktop bot).
    EggSprite* getEgg() const { return m_egg; }
    /// The highest nest of the column.
    NestSprite* getTopNest() const { return m_topNest; }
    /// Every nest, in creation order.
    const std::vector<NestSprite*>& getNests() const { return m_nests; }
    /// The label that shows the running score.
    engine::Label* getScoreLabel() const { return m_scoreLabel; }

    /// The next game shows how to jump ("Tap, click or press Space to jump") until its
    /// first jump; the launch asks it for the first game of a run. Later games show none.
    static void showJumpHintInNextGame();
    /// The hint on screen, or null.
    engine::Label* getJumpHint() const { return m_jumpHint; }

protected:
    GameLayer() = default;

private:
    GameState m_state = GameState::Init;
    EggSprite* m_egg = nullptr;
    NestSprite* m_topNest = nullptr;
    std::vector<NestSprite*> m_nests;
    engine::Label* m_scoreLabel = nullptr;
    engine::Label* m_jumpHint = nullptr;
};
