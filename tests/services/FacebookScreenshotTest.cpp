/*
 * Checks that a screenshot ends up in the writable folder and that the photo dialogs wait before
 * using theirs. Each test builds a stage with a running scene and moves it on with advance(),
 * because both the image file and the delayed dialog depend on frames being run. The stage has to
 * exist before the helper is called, since without a running scene there is nothing to capture.
 */
#include "SocialFixture.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <filesystem>

using engine::plugin::SocialAgent;

TEST_F(SocialTest, AScreenshotIsWrittenUnderTheWritablePathAfterTheNextFrame) {
    testsupport::HeadlessEngine stage;
    engine::Scene* scene = engine::Scene::create();
    stage.run(scene);
    testsupport::LogCapture log;
    std::string name = "facebookshare.jpg";
    const std::string path = helper()->screenshot(name);
    EXPECT_EQ(path, folderOf(m_dir) + "facebookshare.jpg");
    EXPECT_TRUE(hasLine(log, "FacebookHelper::screenshot::save image to " + path));
    // Two frames at 60 per second, about 0.033 seconds; the file is looked for only after they
    // have run.
    stage.advance(2.0f / 60.0f);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}

TEST_F(SocialTest, AScreenshotThatCannotBeSavedGivesAnEmptyPath) {
    {
        std::string name = "shot.jpg";
        EXPECT_EQ(helper()->screenshot(name), "");  // no view, no running scene
    }
    testsupport::HeadlessEngine stage;
    engine::Scene* scene = engine::Scene::create();
    stage.run(scene);
    // Three names that must be refused even with a scene running: one that climbs out of the
    // folder, one with a .bmp extension and one that is absolute.
    for (std::string name : {"../outside.jpg", "shot.bmp", "/tmp/absolute.jpg"}) {
        EXPECT_EQ(helper()->screenshot(name), "") << name;
    }
    // Frames are run before the check so that a capture left pending would have had its chance to
    // write the file.
    stage.advance(2.0f / 60.0f);
    EXPECT_FALSE(std::filesystem::exists(folderOf(m_dir) + "shot.bmp"));
}

TEST_F(SocialTest, PhotoDialogsOpenTwoSecondsAfterTheirScreenshot) {
    const struct {
        void (*share)();
        const char* dialog;
        const char* file;
        const char* cannotOpen;
    } cases[] = {
        {[] { FacebookHelper::getInstance()->sharePhoto(); }, "sharePhoto", "facebookshare.jpg",
         "FacebookHelper::sharePhoto::Can't open dialog for share_photo"},
        {[] { FacebookHelper::getInstance()->messagePhoto(); }, "messagePhoto",
         "facebookmessage.jpg",
         "FacebookHelper::messagePhoto::Can't open dialog for message_photo"},
    };
    for (const auto& c : cases) {
        for (const bool presentable : {false, true}) {
            testsupport::HeadlessEngine stage;
            stage.run(engine::Scene::create());
            agent()->reset();
            agent()->setDialogPresentable(c.dialog, presentable);
            agent()->queueResult(SocialAgent::Operation::Dialog, 0, "shown");
            testsupport::LogCapture log;
            c.share();
            // Stops at 1.5 seconds, before the two-second delay is over; the further 0.6 brings
            // the total to 2.1, just past it.
            stage.advance(1.5f);
            EXPECT_TRUE(calls("canPresentDialog").empty()) << c.dialog;
            stage.advance(0.6f);
            const auto asked = calls("canPresentDialog");
            ASSERT_EQ(asked.size(), 1u) << c.dialog;
            EXPECT_EQ(asked[0].params,
                      (engine::plugin::SocialParams{{"dialog", c.dialog},
                                                    {"photo", folderOf(m_dir) + c.file}}));
            EXPECT_TRUE(std::filesystem::exists(folderOf(m_dir) + c.file));
            const std::string answered = std::string("FacebookHelper::") + c.dialog + "::shown";
            // Exactly one of the two lines may appear. There is no deliver() here, so the answer
            // has to arrive through advancing the stage alone.
            EXPECT_EQ(hasLine(log, c.cannotOpen), !presentable);
            EXPECT_EQ(hasLine(log, answered), presentable);
        }
    }
}
