/*
 * Gives each social test a fresh settings folder, a reset agent and a way to run queued answers by
 * hand. A test prepares the agent, calls the helper, and then deliver() runs the callbacks;
 * calls() reads back what the agent recorded. The helper itself lives as long as the process and
 * is not rebuilt between tests, so the fixture takes its listeners off again.
 */
#pragma once

#include "engine/base/MainThreadQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/plugin/SocialAgent.h"
#include "services/FacebookHelper.h"
#include "services/FacebookListener.h"
#include "services/LogLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Writes "<name>:<event>" into a shared journal, so the order across listeners shows.
class JournalListener : public FacebookListener {
public:
    JournalListener(std::string name, std::vector<std::string>& journal, bool* destroyed = nullptr)
        : m_name(std::move(name)), m_journal(journal), m_destroyed(destroyed) {}
    // Lets a test see whether the listener has been deleted; the flag must outlive the listener.
    ~JournalListener() override {
        if (m_destroyed != nullptr) {
            *m_destroyed = true;
        }
    }
    void onLoginSuccess() override { m_journal.push_back(m_name + ":loginSuccess"); }
    void onShareSuccess() override { m_journal.push_back(m_name + ":shareSuccess"); }
    void onLoginFailed() override { m_journal.push_back(m_name + ":loginFailed"); }
    void onShareFailed() override { m_journal.push_back(m_name + ":shareFailed"); }

private:
    std::string m_name;
    // A reference, so that several listeners write to one list; that list must outlive them.
    std::vector<std::string>& m_journal;
    bool* m_destroyed;
};

// A settings store in a fresh folder, a reset social agent, and the main-thread queue
// drained on demand (the agent answers there).
class SocialTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty folder means there is no temporary directory. A fatal failure in SetUp makes
        // the test body be skipped.
        ASSERT_FALSE(folderOf(m_dir).empty());
        engine::FileUtils::getInstance()->setWritablePath(folderOf(m_dir));
        // Dropped after the path is changed, so that the next use builds the store from the new
        // folder.
        engine::UserDefault::destroyInstance();
        engine::MainThreadQueue::getInstance().drain();
        agent()->reset();
    }
    void TearDown() override {
        // Listeners come off before the drain, so that answers still queued do not reach them
        // after the test.
        for (FacebookListener* listener : m_added) {
            helper()->removeListener(listener, false);
        }
        engine::MainThreadQueue::getInstance().drain();
        agent()->reset();
        engine::UserDefault::destroyInstance();
    }

    static FacebookHelper* helper() { return FacebookHelper::getInstance(); }
    static engine::plugin::SocialAgent* agent() {
        return engine::plugin::SocialAgent::getInstance();
    }
    static void deliver() { engine::MainThreadQueue::getInstance().drain(); }

    void add(FacebookListener& listener) {
        helper()->addListener(&listener);
        m_added.push_back(&listener);
    }

    // Logs in through the agent with `token`, listeners and all.
    void logIn(const std::string& token = "token-0001") {
        agent()->setAccount({"1234", "Ada Egg", "01/02/2000", token});
        agent()->queueResult(engine::plugin::SocialAgent::Operation::Login, 0, "{}");
        // A failed ASSERT leaves only logIn(), not the test that called it.
        ASSERT_TRUE(helper()->login());
        deliver();
        ASSERT_TRUE(helper()->isLoggedIn());
    }

    // The calls the agent received with this operation name.
    std::vector<engine::plugin::SocialAgent::Call> calls(const std::string& operation) const {
        // Collects copies in call order, so the result does not change when the agent is used
        // again.
        std::vector<engine::plugin::SocialAgent::Call> out;
        for (const auto& call : agent()->getCalls()) {
            if (call.operation == operation)
                out.push_back(call);
        }
        return out;
    }

    testsupport::TempDir m_dir;
    std::vector<std::string> m_journal;
    std::vector<FacebookListener*> m_added;
};
