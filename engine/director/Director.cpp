#include "engine/director/Director.h"

#include "engine/action/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/director/Scheduler.h"
#include "engine/director/TransitionScene.h"
#include "engine/director/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/sdl/Renderer.h"

#include <algorithm>

namespace engine {
namespace {

Director* g_director = nullptr;

}  // namespace

Director* Director::getInstance() {
    if (g_director == nullptr) {
        g_director = new Director();
    }
    return g_director;
}

Director* Director::getInstanceIfAlive() {
    return g_director;
}

void Director::destroyInstance() {
    if (g_director == nullptr) {
        return;
    }
    g_director->end();
    delete g_director;
    g_director = nullptr;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()),
      m_actionManager(std::make_unique<ActionManager>()),
      m_eventDispatcher(std::make_unique<EventDispatcher>()) {
    m_scheduler->setActionManager(m_actionManager.get());
    m_eventDispatcher->setRunningSceneSource([this]() { return m_runningScene; });
    TextureCache::getInstance()->setHeldScaleSource([this]() { return getPictureHoldScale(); });
    // Only while frames are drawn: a run that draws none (headless, but for the frame a
    // screenshot keeps) would upload pictures it never shows.
    TextureCache::getInstance()->setUploadTarget([this]() {
        return m_drawingEnabled && m_view != nullptr ? m_view->getRenderer() : nullptr;
    });
}

Director::~Director() {
    end();
    // Nodes still alive elsewhere look for the Director in their destructors; from here on
    // they find none, and the managers below go.
    TextureCache::getInstance()->setHeldScaleSource(nullptr);
    TextureCache::getInstance()->setUploadTarget(nullptr);
    m_eventDispatcher->removeAllEventListeners();
    m_actionManager->removeAllActions();
    m_scheduler->unscheduleAll();
}

void Director::setView(View* view) {
    if (view == m_view) {
        return;
    }
    if (view != nullptr) {
        view->retain();
    }
    if (m_view != nullptr) {
        // Ended before the release, which may delete the view.
        m_view->end();
        m_view->release();
    }
    m_view = view;
}

Renderer* Director::getRenderer() const {
    return m_view == nullptr ? nullptr : m_view->getRenderer();
}

void Director::runWithScene(Scene* scene) {
    if (m_runningScene != nullptr || m_nextScene != nullptr) {
        logWarning("Director::runWithScene: a scene is already running; replacing it");
    }
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        logWarning("Director::replaceScene: null scene ignored");
        return;
    }
    if (scene == m_nextScene) {
        return;
    }
    scene->retain();
    if (m_nextScene != nullptr) {
        // Two hand-overs in one frame: the later one wins.
        m_nextScene->release();
    }
    m_nextScene = scene;
}

void Director::transitionDidFinish(TransitionScene* transition) {
    if (transition != nullptr && transition == m_runningScene) {
        // Only noted here: endTransition() releases the transition, which could delete it while
        // its own code is still calling this. The pointer is not retained, so applyPendingScene()
        // compares it with m_runningScene before using it.
        m_finishedTransition = transition;
    }
}

void Director::endTransition(TransitionScene* transition) {
    // The incoming scene has been running since the transition began: it becomes the
    // running scene without entering again; the outgoing one exits now.
    Scene* incoming = transition->getInScene();
    Scene* outgoing = transition->getOutScene();
    if (incoming != nullptr) {
        incoming->retain();
    }
    if (outgoing != nullptr) {
        outgoing->retain();
    }
    m_runningScene = incoming;
    transition->onExit();
    transition->cleanup();
    transition->release();
    if (outgoing != nullptr) {
        if (outgoing->isRunning()) {
            outgoing->onExit();
        }
        outgoing->cleanup();
        outgoing->release();
        m_screenLeft = true;
    }
    m_eventDispatcher->setEnabled(true);
    if (incoming != nullptr) {
        incoming->onEnterTransitionDidFinish();
    }
}

void Director::applyPendingScene() {
    if (m_finishedTransition != nullptr) {
        TransitionScene* finished = m_finishedTransition;
        m_finishedTransition = nullptr;
        if (finished == m_runningScene) {
            endTransition(finished);
        }
    }
    if (m_nextScene == nullptr) {
        return;
    }
    // A new scene while a cross-fade still runs: cut the cross-fade short first.
    if (auto* running = dynamic_cast<TransitionScene*>(m_runningScene)) {
        endTransition(running);
    }
    Scene* next = m_nextScene;
    m_nextScene = nullptr;
    Scene* previous = m_runningScene;
    auto* transition = dynamic_cast<TransitionScene*>(next);
    m_runningScene = next;
    if (transition != nullptr) {
        // The old scene stays entered and keeps moving while it fades out.
        transition->setOutScene(previous);
        if (previous != nullptr) {
            previous->release();
        }
        m_eventDispatcher->setEnabled(false);
        next->onEnter();
        return;
    }
    if (previous != nullptr) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        previous->cleanup();
        previous->release();
        m_screenLeft = true;
    }
    next->onEnter();
    if (m_runningScene == next) {
        next->onEnterTransitionDidFinish();
    }
}

void Director::stopAnimation() {
    m_animating = false;
}

void Director::startAnimation() {
    if (!m_animating) {
        m_resumeWithoutJump = true;
        // A tap or a key made while the app was away must not act on the return.
        if (m_view != nullptr) {
            m_view->discardQueuedInputKeepingCancels();
        }
    }
    m_animating = true;
}

void Director::setAnimationInterval(float seconds) {
    if (seconds > 0.0f) {
        m_animationInterval = seconds;
    }
}

void Director::stepFrame(bool draw) {
    runFrame(FIXED_FRAME_STEP, draw);
}

void Director::mainLoop(float dt) {
    runFrame(dt, true);
}

void Director::runFrame(float dt, bool draw) {
    if (!m_animating) {
        return;
    }
    if (m_inFrame) {
        logWarning("Director::mainLoop: called from inside a frame; ignored");
        return;
    }
    m_inFrame = true;
    if (m_resumeWithoutJump) {
        // The time spent stopped is not game time.
        m_resumeWithoutJump = false;
        dt = std::min(dt, m_animationInterval);
    }
    if (!(dt >= 0.0f)) {
        dt = 0.0f;
    }
    m_deltaTime = std::min(dt, MAX_FRAME_STEP);

    applyPendingScene();
    if (m_view != nullptr) {
        if (m_eventDispatcher->isEnabled()) {
            m_view->dispatchQueuedInput(*m_eventDispatcher);
        } else {
            m_view->clearQueuedInput();
        }
    }
    m_scheduler->update(m_deltaTime);
    if (draw && m_drawingEnabled && m_view != nullptr) {
        drawScene();
    }
    std::vector<std::function<void()>> afterDraw;
    afterDraw.swap(m_afterDraw);
    for (auto& task : afterDraw) {
        task();
    }
    if (m_totalFrames == 0) {
        // The first frame is out: now an audio device held back for it may take its time,
        // on a thread of its own, while the frames go on.
        AudioEngine::openDeferredDevice();
    } else {
        AudioEngine::finishOpeningDevice();
    }
    ++m_totalFrames;
    AutoreleasePool::getInstance().clear();
    if (m_screenLeft) {
        // The pictures only the screen left behind showed go with it: a large screen's
        // skies are most of the memory. Going back decodes them again.
        m_screenLeft = false;
        TextureCache::getInstance()->removeUnusedTextures();
    }
    m_inFrame = false;
}

void Director::drawScene() {
    m_view->beginFrame();
    if (Renderer* renderer = m_view->getRenderer()) {
        renderer->resetStats();
        if (m_runningScene != nullptr) {
            m_runningScene->visit(*renderer, AffineTransform::IDENTITY);
        }
        if (!m_animating && m_stoppedOverlay != nullptr) {
            m_stoppedOverlay->visit(*renderer, AffineTransform::IDENTITY);
        }
        if (m_notificationNode != nullptr) {
            m_notificationNode->visit(*renderer, AffineTransform::IDENTITY);
        }
    }
    m_view->endFrame();
    const auto shown = std::chrono::steady_clock::now();
    if (m_drawnFrames.count == 0) {
        m_drawnFrames.first = shown;
        // What the first screen did not take of the pictures decoded ahead is of no use now.
        TextureCache::getInstance()->dropDecodedAhead();
    }
    m_drawnFrames.last = shown;
    ++m_drawnFrames.count;
}

void Director::setStoppedOverlay(Node* overlay) {
    if (overlay == m_stoppedOverlay) {
        return;
    }
    if (overlay != nullptr) {
        overlay->retain();
    }
    if (m_stoppedOverlay != nullptr) {
        m_stoppedOverlay->release();
    }
    m_stoppedOverlay = overlay;
}

void Director::setNotificationNode(Node* node) {
    if (node == m_notificationNode) {
        return;
    }
    Node* old = m_notificationNode;
    m_notificationNode = node;
    if (node != nullptr) {
        node->retain();
        node->onEnter();
        node->onEnterTransitionDidFinish();
    }
    if (old != nullptr) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
}

void Director::drawStill() {
    if (m_view == nullptr || m_inFrame) {
        return;
    }
    m_inFrame = true;
    // Draws without input, update or pool drain, so the game's state stands still.
    drawScene();
    m_inFrame = false;
}

void Director::runAfterNextDraw(std::function<void()> task) {
    if (!task) {
        return;
    }
    // While stopped or without a view no draw is coming from the frame loop, so the task runs at
    // once.
    if (!m_animating || m_view == nullptr) {
        task();
        return;
    }
    m_afterDraw.push_back(std::move(task));
}

Size Director::getWinSize() const {
    if (m_view == nullptr) {
        return Size::ZERO;
    }
    return m_view->getDesignResolutionSize();
}

Size Director::getWinSizeInPixels() const {
    return m_view == nullptr ? Size::ZERO : m_view->getFrameSize();
}

Size Director::getVisibleSize() const {
    return m_view == nullptr ? Size::ZERO : m_view->getVisibleSize();
}

Vec2 Director::getVisibleOrigin() const {
    return m_view == nullptr ? Vec2::ZERO : m_view->getVisibleOrigin();
}

Vec2 Director::convertToGL(const Vec2& pixel) const {
    return m_view == nullptr ? pixel : m_view->convertToDesign(pixel);
}

void Director::setContentScaleFactor(float factor) {
    if (!(factor > 0.0f)) {
        logWarning("Director::setContentScaleFactor: %g is not a scale; keeping %g", factor,
                   m_contentScaleFactor);
        return;
    }
    m_contentScaleFactor = factor;
}

float Director::getPictureHoldScale() const {
    if (m_view == nullptr) {
        return 0.0f;
    }
    // For example, 2 pixels per point with a content scale of 4 give 0.5.
    return m_view->getLargestPixelsPerPoint() / m_contentScaleFactor;
}

void Director::end() {
    if (m_nextScene != nullptr) {
        m_nextScene->release();
        m_nextScene = nullptr;
    }
    m_finishedTransition = nullptr;
    if (m_runningScene != nullptr) {
        Scene* scene = m_runningScene;
        if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
            endTransition(transition);
            scene = m_runningScene;
        }
        m_runningScene = nullptr;
        if (scene != nullptr) {
            if (scene->isRunning()) {
                scene->onExitTransitionDidStart();
                scene->onExit();
            }
            scene->cleanup();
            scene->release();
        }
    }
    m_afterDraw.clear();
    setStoppedOverlay(nullptr);
    setNotificationNode(nullptr);
    // Objects made since the last frame go now, while the managers they talk to still exist.
    AutoreleasePool::getInstance().clear();
    MainThreadQueue::getInstance().clear();
    // A device still opening on its thread is waited for: SDL's video is not to stop with
    // the window while SDL's audio starts.
    if (AudioEngine::isOpeningDevice()) {
        AudioEngine::getInstance()->openDevice();
    }
    setView(nullptr);
    m_eventDispatcher->setEnabled(true);
    m_animating = true;
}

}  // namespace engine
