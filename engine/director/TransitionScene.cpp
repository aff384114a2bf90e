/*
 * Keeps two scenes alive for a timed change and measures how far it has run. initWithDuration()
 * must succeed before onEnter(), which starts the incoming scene and restarts the time. update()
 * then adds up frame times until finish() tells the Director.
 */
#include "engine/director/TransitionScene.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"

#include <algorithm>

namespace engine {

TransitionScene::~TransitionScene() {
    if (m_inScene != nullptr) {
        m_inScene->release();
    }
    if (m_outScene != nullptr) {
        m_outScene->release();
    }
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (scene == nullptr) {
        logWarning("TransitionScene: no scene to change to");
        return false;
    }
    if (!Scene::init()) {
        return false;
    }
    scene->retain();
    m_inScene = scene;
    m_duration = std::max(0.0f, duration);
    return true;
}

void TransitionScene::setOutScene(Scene* scene) {
    if (scene != nullptr) {
        // Retained before the old one is released, so passing the scene already held cannot
        // destroy it.
        scene->retain();
    }
    if (m_outScene != nullptr) {
        m_outScene->release();
    }
    m_outScene = scene;
}

float TransitionScene::getProgress() const {
    if (m_finished || m_duration <= 0.0f) {
        // Also keeps a zero duration out of the division below.
        return 1.0f;
    }
    return std::min(1.0f, m_elapsed / m_duration);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    m_elapsed = 0.0f;
    m_finished = false;
    if (m_outScene != nullptr) {
        m_outScene->onExitTransitionDidStart();
    }
    m_inScene->onEnter();
    if (m_duration <= 0.0f) {
        finish();
        return;
    }
    scheduleUpdate();
}

void TransitionScene::onExit() {
    unscheduleUpdate();
    Scene::onExit();
}

void TransitionScene::update(float dt) {
    if (m_finished) {
        return;
    }
    m_elapsed += dt;
    if (m_elapsed >= m_duration) {
        finish();
    }
}

void TransitionScene::finish() {
    // Set before the Director is told, so getProgress() already reads 1 and a further update()
    // does nothing.
    m_finished = true;
    unscheduleUpdate();
    Director::getInstance()->transitionDidFinish(this);
}

}  // namespace engine
