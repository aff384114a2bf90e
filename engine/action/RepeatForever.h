#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

/// Runs an interval action again and again, never done. Time left over at the end of one
/// round goes to the next. Stops only when removed (stopAllActions, stopAction, clean-up).
class RepeatForever : public ActionInterval {
public:
    /// Null for a null action.
    static RepeatForever* create(ActionInterval* action);

    ~RepeatForever() override;

    bool initWithAction(ActionInterval* action);

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    RepeatForever* clone() const override;

    ActionInterval* getInnerAction() const { return m_inner; }

protected:
    RepeatForever() = default;

private:
    ActionInterval* m_inner = nullptr;
};

}  // namespace engine
