#pragma once

#include "engine/action/ActionInstant.h"

#include <functional>

namespace engine {

/// Calls a function once, as an instant action. The function may stop the target's
/// actions, run new ones, replace the scene or remove the node.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);

    bool initWithFunction(const std::function<void()>& function);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;

protected:
    CallFunc() = default;

private:
    std::function<void()> m_function;
    bool m_called = false;
};

}  // namespace engine
