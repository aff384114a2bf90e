#include "engine/action/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(const std::function<void()>& function) {
    auto* action = new CallFunc();
    action->initWithFunction(function);
    action->autorelease();
    return action;
}

bool CallFunc::initWithFunction(const std::function<void()>& function) {
    m_function = function;
    return true;
}

void CallFunc::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    m_called = false;
}

void CallFunc::update(float) {
    // Once per run, even if a composite hands us t = 1 twice.
    if (m_called || !m_function) {
        return;
    }
    m_called = true;
    // Keep ourselves alive: the function may remove the node and with it this action.
    retain();
    std::function<void()> function = m_function;
    function();
    release();
}

CallFunc* CallFunc::clone() const {
    return CallFunc::create(m_function);
}

CallFunc* CallFunc::reverse() const {
    return clone();
}

}  // namespace engine
