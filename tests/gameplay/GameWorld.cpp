/*
 * Builds the small world a gameplay test runs in. The constructor writes solid pictures into its
 * temporary folder, starts the headless engine with that folder as resource root, fills GameParams
 * and, if asked, runs an empty scene. The pictures are written before the engine starts, and a
 * failure on the way throws, so a test does not run on half a world.
 */
#include "gameplay/GameWorld.h"

#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "shell/GameParams.h"

#include <stdexcept>

std::map<std::string, engine::Size> GameWorld::defaultPictures() {
    return {
        {"nest.png", {100, 40}},   {"egg.png", {40, 50}},     {"cloud_1.png", {60, 30}},
        {"cloud_2.png", {80, 40}}, {"cloud_3.png", {50, 20}}, {"bg_1.png", {375, 667}},
        {"bg_2.png", {375, 667}},  {"bg_3.png", {375, 667}},
    };
}

GameWorld::GameWorld() : GameWorld(Options{}) {}

GameWorld::GameWorld(const Options& options) {
    if (m_directory.path().empty()) {
        throw std::runtime_error("no temporary folder");
    }
    for (const auto& [name, size] : options.pictures) {
        if (!testsupport::HeadlessEngine::writeSolidPng(
                m_directory.file(name), static_cast<int>(size.width), static_cast<int>(size.height),
                {200, 150, 90, 255})) {
            throw std::runtime_error("cannot write " + name);
        }
    }
    testsupport::HeadlessEngine::Options engineOptions;
    engineOptions.frame = options.frame;
    engineOptions.design = options.design;
    engineOptions.contentScaleFactor = options.contentScale;
    engineOptions.resourceRoot = m_directory.path();
    engineOptions.writablePath = getDataDirectory();
    m_engine = std::make_unique<testsupport::HeadlessEngine>(engineOptions);
    engine::FileUtils::getInstance()->setSearchPaths({});
    m_engine->director()->setDrawingEnabled(options.draw);
    GameParams::getInstance()->initCommon();

    if (options.runScene) {
        m_scene = engine::Scene::create();
        m_engine->run(m_scene);
    }
}

GameWorld::~GameWorld() {
    // The engine goes first, then the settings store, so a later world opens its own. Both go
    // while the temporary folder still exists, because members are destroyed only after this body
    // has run.
    m_engine.reset();
    engine::UserDefault::destroyInstance();
}

int GameWorld::countLogLines(const std::string& line) const {
    int count = 0;
    for (const std::string& each : m_log.lines()) {
        count += each == line ? 1 : 0;
    }
    return count;
}
