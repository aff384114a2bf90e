#include "gameplay/ScrollingNumberAction.h"

#include "engine/scene/LabelProtocol.h"
#include "engine/scene/Node.h"
#include "text/StringUtil.h"

#include <algorithm>
#include <cmath>

ScrollingNumberAction* ScrollingNumberAction::create(int from, int to, float duration) {
    auto* action = new ScrollingNumberAction();
    action->initWithDuration(duration);
    action->m_from = from;
    action->m_to = to;
    action->autorelease();
    return action;
}

ScrollingNumberAction::~ScrollingNumberAction() = default;

void ScrollingNumberAction::update(float t) {
    auto* label = dynamic_cast<engine::LabelProtocol*>(getTarget());
    if (label == nullptr) {
        return;
    }
    // The end is `to` itself: the product below is a float, which holds no int above 2^24
    // exactly (16,777,217 times 1 gives 16,777,216).
    if (t >= 1.0f) {
        label->setString(vesk::StringUtil::formatWithCommas<int>(m_to));
        return;
    }
    // The span in 64 bits, as to - from can exceed an int. The clamp keeps a rounded-up step
    // from passing `to`.
    const long long span = static_cast<long long>(m_to) - static_cast<long long>(m_from);
    const long long step = static_cast<long long>(std::trunc(static_cast<float>(span) * t));
    long long value = static_cast<long long>(m_from) + step;
    value = std::clamp(value, static_cast<long long>(std::min(m_from, m_to)),
                       static_cast<long long>(std::max(m_from, m_to)));
    label->setString(vesk::StringUtil::formatWithCommas<int>(static_cast<int>(value)));
}
