/*
 * Checks how the Facebook helper turns the social agent's answers into listener events, return
 * values and log lines. A test usually queues a result on the agent, calls the helper, and then
 * calls deliver(), since answers arrive later on the main thread. Listeners write what they are
 * told into one shared journal, which therefore shows the order across listeners as well as the
 * events. The agent also records the calls it receives, so tests can check what the helper asked
 * for.
 */
#include "SocialFixture.h"
#include "engine/base/Format.h"
#include "settings/DBHelper.h"

using engine::plugin::SocialAgent;
using engine::plugin::SocialParams;
using Op = SocialAgent::Operation;

TEST_F(SocialTest, LoginWhileLoggedInStartsNothingAndTellsNobody) {
    logIn();
    JournalListener a("a", m_journal);
    add(a);
    // Drops what logIn() may have recorded, so that a login call found below could only come from
    // the helper's own login().
    agent()->clearCalls();
    testsupport::LogCapture log;
    EXPECT_FALSE(helper()->login());
    deliver();
    EXPECT_TRUE(calls("login").empty());
    EXPECT_TRUE(m_journal.empty());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"FacebookHelper::login::already login in"});
}

TEST_F(SocialTest, LoginResultsReachEveryListenerInRegistrationOrder) {
    const struct {
        int code;
        const char* message;
        const char* event;
    } cases[] = {
        {0, "{}", "loginSuccess"}, {1, "denied", "loginFailed"}, {2, "canceled", "loginFailed"}};
    JournalListener a("a", m_journal), b("b", m_journal);
    add(a);
    add(b);
    for (const auto& c : cases) {
        // Ends the login of the round before. After the row with code 0 the helper is logged in,
        // and login() would return false without asking the agent.
        agent()->reset();
        m_journal.clear();
        testsupport::LogCapture log;
        agent()->queueResult(Op::Login, c.code, c.message);
        EXPECT_TRUE(helper()->login());
        EXPECT_TRUE(m_journal.empty());  // the answer comes later, on the main thread
        deliver();
        EXPECT_EQ(m_journal, (std::vector<std::string>{std::string("a:") + c.event,
                                                       std::string("b:") + c.event}));
        EXPECT_TRUE(hasLine(log, engine::format("FacebookHelper::login::type is %d, msg is %s",
                                                c.code, c.message)));
        // Only code 0 leaves the helper logged in; a refusal (1) and a cancel (2) are both
        // reported as loginFailed.
        EXPECT_EQ(helper()->isLoggedIn(), c.code == 0);
    }
}

// A login asking for the publishing permissions reports its outcome as login() does: a
// failure reaches onLoginFailed, never onLoginSuccess. It never touches the remembered flag.
TEST_F(SocialTest, LoginWithPermissionsReportsFailuresAsFailures) {
    const struct {
        int code;
        const char* message;
        const char* event;
    } cases[] = {{0, "granted", "loginSuccess"},
                 {1, "denied", "loginFailed"},
                 {2, "canceled", "loginFailed"}};
    JournalListener a("a", m_journal), b("b", m_journal);
    add(a);
    add(b);
    // Read before the first round, so that each outcome, success included, is compared with the
    // value from before any of these logins.
    const bool remembered = helper()->isLoggedPersist();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        agent()->reset();
        m_journal.clear();
        agent()->queueResult(Op::Login, c.code, c.message);
        testsupport::LogCapture log;
        helper()->loginWithPermissions();
        deliver();
        EXPECT_EQ(m_journal, (std::vector<std::string>{std::string("a:") + c.event,
                                                       std::string("b:") + c.event}));
        ASSERT_EQ(calls("loginWithPermissions").size(), 1u);
        // The permissions go to the agent as one comma-separated string, so their order and the
        // lack of spaces are part of what is checked.
        EXPECT_EQ(calls("loginWithPermissions")[0].text,
                  "create_event,create_note,manage_pages,publish_actions,user_about_me");
        EXPECT_TRUE(
            hasLine(log, std::string("FacebookHelper::loginWithPermissions::") + c.message));
        EXPECT_EQ(helper()->isLoggedPersist(), remembered);
        // Reads the stored setting as well, since the helper's answer alone would not show a
        // change made only in the database.
        EXPECT_EQ(DBHelper::getBool("facebook-logged", false), remembered);
    }
}

// The message must parse as a JSON object whose completionGesture is exactly the string "post".
// Another case, another type, an array around it, a missing closing brace or plain text all count
// as not shared, and the result code makes no difference.
TEST_F(SocialTest, OnlyAPostGestureInTheMessageCountsAsAShare) {
    const struct {
        int code;
        // A std::string with an explicit length can hold the last row's NUL: 28 characters of
        // JSON, the NUL and 4 more make 33. What follows the NUL does not spoil the match.
        std::string message;
        bool shared;
    } cases[] = {
        {0, R"({"completionGesture":"post"})", true},
        {1, R"({"completionGesture":"post","didComplete":true})", true},  // the code is not read
        {0, R"({ "completionGesture" : "post" })", true},
        {0, R"({"completionGesture":"cancel"})", false},
        {0, R"({"completionGesture":"Post"})", false},
        {0, R"({"completionGesture":1})", false},
        {0, R"({"completionGesture":null})", false},
        {0, R"({"completionGesture":["post"]})", false},
        {0, R"({})", false},
        {0, R"(["post"])", false},
        {0, R"("post")", false},
        {0, R"({"completionGesture":"post")", false},
        {0, "post", false},
        {0, "", false},
        {0, "User canceled the dialog", false},
        {0, std::string("{\"completionGesture\":\"post\"}\0junk", 33), true},
    };
    JournalListener a("a", m_journal);
    add(a);
    for (const auto& c : cases) {
        m_journal.clear();
        agent()->queueResult(Op::Dialog, c.code, c.message);
        helper()->shareSimpleTextLink("https://example.org/", "name", "caption", "description");
        deliver();
        // A share that is not recognised is still reported, as shareFailed, so each dialog answer
        // gives the listener exactly one event.
        EXPECT_EQ(m_journal,
                  std::vector<std::string>{c.shared ? "a:shareSuccess" : "a:shareFailed"})
            << c.message;
    }
}

// The helper first asks whether the shareLink dialog can be presented, then opens either that or
// feedDialog. Only the "dialog" entry may differ between the two calls.
TEST_F(SocialTest, TheFeedDialogFallbackKeepsEveryOtherParameter) {
    const struct {
        const char* what;
        // A plain function pointer, so the lambdas below can capture nothing and reach the helper
        // through getInstance().
        void (*share)();
        size_t otherParameters;
    } cases[] = {
        {"shareSimpleLink",
         [] { FacebookHelper::getInstance()->shareSimpleLink("https://example.org/"); }, 1},
        {"shareSimpleTextLink",
         [] {
             FacebookHelper::getInstance()->shareSimpleTextLink("https://example.org/", "Great!!!",
                                                                "Brimble Game", "Jump");
         },
         4},
        {"shareSimplePictureLink",
         [] { FacebookHelper::getInstance()->shareSimplePictureLink("x"); }, 6},
    };
    for (const auto& c : cases) {
        for (const bool presentable : {true, false}) {
            agent()->reset();
            agent()->setDialogPresentable("shareLink", presentable);
            agent()->setUrlOpener([](const std::string&) { return true; });
            c.share();
            deliver();
            const auto asked = calls("canPresentDialog");
            const auto opened = calls("dialog");
            ASSERT_EQ(asked.size(), 1u) << c.what;
            ASSERT_EQ(opened.size(), 1u) << c.what;
            EXPECT_EQ(asked[0].params.at("dialog"), "shareLink");
            // The expected parameters are copied from the question the helper asked. One lost only
            // on the way to the dialog shows up as a difference.
            SocialParams expected = asked[0].params;
            expected["dialog"] = presentable ? "shareLink" : "feedDialog";
            EXPECT_EQ(opened[0].params, expected) << c.what;
            // Catches a parameter missing from both calls, which the comparison above cannot see.
            // The extra 1 is the "dialog" entry: shareSimpleTextLink has 4 others, so 5 in all.
            EXPECT_EQ(opened[0].params.size(), c.otherParameters + 1) << c.what;
        }
    }
}

TEST_F(SocialTest, RemoveListenerTakesOneRegistrationAndMayRelease) {
    bool destroyed = false;
    JournalListener a("a", m_journal);
    auto* owned = new JournalListener("owned", m_journal, &destroyed);
    add(a);
    // Registered twice on purpose: one removal must leave the other registration, so `a` is still
    // told once below.
    add(a);
    helper()->addListener(owned);

    JournalListener stranger("stranger", m_journal);
    // The second argument asks for the listener to be deleted. This one lives on the stack, so
    // deleting it would be an error; an unregistered listener has to be left alone.
    helper()->removeListener(&stranger, true);  // not registered: nothing happens
    // `a` is on the stack too, so it is removed without being released.
    helper()->removeListener(&a, false);
    helper()->notifyShareSuccessToListeners();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"a:shareSuccess", "owned:shareSuccess"}));

    // The helper deletes this listener, and the flag handed to it at construction shows that it
    // happened. The pointer must not be used afterwards.
    helper()->removeListener(owned, true);
    EXPECT_TRUE(destroyed);
    m_journal.clear();
    helper()->notifyLoginFailedToListeners();
    EXPECT_EQ(m_journal, std::vector<std::string>{"a:loginFailed"});
}

namespace {

// Leaves the list (and frees itself) when told about a login.
class OneShotListener : public FacebookListener {
public:
    explicit OneShotListener(std::vector<std::string>& journal) : m_journal(journal) {}
    void onLoginSuccess() override {
        // The entry is written before the removal, because the object and its members no longer
        // exist after it.
        m_journal.push_back("oneShot:loginSuccess");
        // Deletes this object, so it must have been made with new, and nothing may follow that
        // touches a member.
        FacebookHelper::getInstance()->removeListener(this, true);
    }
    void onShareSuccess() override {}
    void onLoginFailed() override {}
    void onShareFailed() override {}

private:
    // A reference to the test's journal, so the entry remains after the listener has been freed.
    std::vector<std::string>& m_journal;
};

}  // namespace

TEST_F(SocialTest, AListenerMayRemoveItselfWhileBeingTold) {
    JournalListener a("a", m_journal), b("b", m_journal);
    add(a);
    helper()->addListener(new OneShotListener(m_journal));
    add(b);
    // The first round must still reach `b`, which stands behind the listener that removes itself;
    // a loop upset by the removal could skip it or touch freed memory. The second round reaches
    // only `a` and `b`.
    helper()->notifyLoginSuccessToListeners();
    helper()->notifyLoginSuccessToListeners();
    EXPECT_EQ(m_journal,
              (std::vector<std::string>{"a:loginSuccess", "oneShot:loginSuccess", "b:loginSuccess",
                                        "a:loginSuccess", "b:loginSuccess"}));
}

TEST_F(SocialTest, ReadsThatNeedALoginAreEmptyWhenLoggedOut) {
    {
        // This capture ends with its block, before logIn(), so the exact list below holds only
        // what the reads log after the login.
        testsupport::LogCapture log;
        EXPECT_EQ(helper()->getUserId(), "");
        EXPECT_EQ(helper()->getToken(), "");
        EXPECT_EQ(log.lines(), (std::vector<std::string>{
                                   "FacebookHelper::getUserId::User haven't been logged in",
                                   "FacebookHelper::getAccessToken::User haven't been logged in",
                               }));
    }
    logIn("token-0001");
    testsupport::LogCapture log;
    EXPECT_EQ(helper()->getUserId(), "1234");
    EXPECT_EQ(helper()->getToken(), "token-0001");
    EXPECT_EQ(helper()->getUserFullName(), "Ada Egg");
    EXPECT_EQ(helper()->getUserBirthday(), "01/02/2000");
    // Only the user id read is logged. The list is compared as a whole, so a line about the token,
    // the name or the birthday would fail the test.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"FacebookHelper::getUserID::1234"});

    helper()->logout();
    EXPECT_FALSE(helper()->isLoggedIn());
    EXPECT_EQ(helper()->getToken(), "");
}

// Tokens have to be masked in several shapes: as a JSON value, in free text, and under different
// key names.
TEST_F(SocialTest, TheAccessTokenNeverReachesTheLog) {
    const std::string token = "EAAB-secret-7f3a";
    testsupport::LogCapture log;
    // Makes this the account's current token, which getToken() returns after the login.
    agent()->setAccount({"1234", "Ada Egg", "", token});
    agent()->queueResult(Op::Login, 0,
                         R"({"accessToken":")" + token + R"(","permissions":"public"})");
    helper()->login();
    deliver();
    EXPECT_EQ(helper()->getToken(), token);
    // Here the token stands in plain text with no key beside it, so looking for JSON keys would
    // not find it.
    agent()->queueResult(Op::Login, 0, "granted with " + token);
    helper()->loginWithPermissions();
    // This token is not the account's, so it has to be recognised by its key, here spelled
    // access_token and with a space before the colon.
    agent()->queueResult(Op::Dialog, 0,
                         R"({"access_token" : "other-token-9","completionGesture":"post"})");
    helper()->shareSimpleTextLink("https://example.org/", "n", "c", "d");
    // The value contains an escaped quote, and its first part, "third", must not appear in the log
    // either.
    agent()->queueResult(Op::GraphRequest, 0, R"({"token":"third\"token"})");
    helper()->getPermissions();
    // Runs the answers of the permissions login, the share and the permissions request together.
    // Checking the log before this would miss their lines.
    deliver();

    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find("other-token-9"), std::string::npos) << line;
        EXPECT_EQ(line.find("third"), std::string::npos) << line;
    }
    // Only the token's value is replaced; the permissions next to it stay readable in the log.
    EXPECT_TRUE(anyLineContains(log, R"({"accessToken":"***","permissions":"public"})"));
    EXPECT_TRUE(hasLine(log, "FacebookHelper::loginWithPermissions::granted with ***"));
}

TEST_F(SocialTest, OnTheDesktopAShareOpensTheWebSharePageAndClaimsNoPost) {
    std::vector<std::string> opened;
    bool browserWorks = true;
    // Both variables are captured by reference, so setting browserWorks to false later changes
    // what the next share gets back.
    agent()->setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return browserWorks;
    });
    JournalListener a("a", m_journal);
    add(a);
    testsupport::LogCapture log;
    helper()->shareSimpleTextLink("https://brimble.example.org/?a=1&b=2 3", "n", "c", "d");
    deliver();
    // The link is percent-encoded as a whole: "&" becomes %26 and the space %20. Left bare, the
    // "&" would end the u parameter and "b=2 3" would be cut off the shared link.
    EXPECT_EQ(opened,
              std::vector<std::string>{"https://www.facebook.com/sharer/sharer.php?u="
                                       "https%3A%2F%2Fbrimble.example.org%2F%3Fa%3D1%26b%3D2%203"});
    EXPECT_TRUE(anyLineContains(log, "whether it was posted is not known"));

    browserWorks = false;
    helper()->shareSimpleTextLink("https://brimble.example.org/", "n", "c", "d");
    deliver();
    // Both shares count as failed: the first because an opened page does not show that anything
    // was posted, the second because no page opened. The log lines tell the two apart.
    EXPECT_EQ(m_journal, (std::vector<std::string>{"a:shareFailed", "a:shareFailed"}));
    EXPECT_TRUE(anyLineContains(log, "nothing was shared"));
}
