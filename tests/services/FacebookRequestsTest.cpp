/*
 * Checks what the helper passes to the social agent for events, purchases, graph requests, dialogs
 * and app requests, and what it logs once the agent has answered. A test queues the answer first,
 * calls the helper, then runs deliver() so that the answer travels through the main-thread queue
 * to the helper's callback; after that it compares the recorded calls and the captured log lines.
 * The agent is shared by the whole process, so looped cases reset it before each round to keep
 * earlier calls out of the counts.
 */
#include "SocialFixture.h"

#include <set>

using engine::plugin::SocialAgent;
using Op = SocialAgent::Operation;

namespace {

// Reduces the parameters to their names, so that a test can pin down which keys are sent without
// fixing their texts. The sets are compared whole, so an extra key fails a test just as a missing
// one does.
std::set<std::string> keysOf(const engine::plugin::SocialParams& params) {
    std::set<std::string> keys;
    for (const auto& [key, value] : params)
        keys.insert(key);
    return keys;
}

}  // namespace

TEST_F(SocialTest, LogEventMakesExactlyThreeAgentCallsInOrder) {
    testsupport::LogCapture log;
    helper()->logEvent();
    // Reads the unfiltered list instead of calls("logEvent"), so a call of some other operation
    // would also break the count of three. The ASSERT on the size protects the indexing below.
    const auto& all = agent()->getCalls();
    ASSERT_EQ(all.size(), 3u);
    const engine::plugin::SocialParams params{{"fb_success", "1"}};
    for (const auto& call : all) {
        EXPECT_EQ(call.operation, "logEvent");
        EXPECT_EQ(call.text, "fb_mobile_tutorial_completion");
    }
    // The three calls differ in what goes with the event name: a value alone, parameters alone,
    // then both. hasValue tells a call without a value apart from one that carries zero.
    EXPECT_TRUE(all[0].hasValue);
    EXPECT_DOUBLE_EQ(all[0].value, 888.888);
    EXPECT_TRUE(all[0].params.empty());
    EXPECT_FALSE(all[1].hasValue);
    EXPECT_EQ(all[1].params, params);
    EXPECT_TRUE(all[2].hasValue);
    EXPECT_DOUBLE_EQ(all[2].value, 888.888);
    EXPECT_EQ(all[2].params, params);
    EXPECT_EQ(linesStartingWith(log, "FacebookHelper::"),
              std::vector<std::string>{"FacebookHelper::logEvent is invoked"});
}

TEST_F(SocialTest, LogPurchaseSendsTheAmountCurrencyAndItsParameters) {
    testsupport::LogCapture log;
    helper()->logPurchase();
    const auto purchases = calls("logPurchase");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_DOUBLE_EQ(purchases[0].value, 1.23);
    EXPECT_EQ(purchases[0].text, "CNY");
    const auto& p = purchases[0].params;
    // Nine pairs are compared by value below and two more keys only by presence, which makes 11.
    // With the size fixed, a further key cannot slip in unnoticed.
    EXPECT_EQ(p.size(), 11u);
    const std::pair<const char*, const char*> fixed[] = {{"fb_currency", "CNY"},
                                                         {"fb_registration_method", "Facebook"},
                                                         {"fb_content_type", "game"},
                                                         {"fb_content_id", "201410102342"},
                                                         {"fb_success", "1"},
                                                         {"fb_max_rating_value", "10"},
                                                         {"fb_payment_info_available", "1"},
                                                         {"fb_num_items", "99"},
                                                         {"fb_level", "10"}};
    for (const auto& [key, value] : fixed) {
        // at() throws when the key is missing, which ends this test as a failure at once, while a
        // wrong value is reported under its key and the loop goes on.
        EXPECT_EQ(p.at(key), value) << key;
    }
    EXPECT_TRUE(p.count("fb_search_string") && p.count("fb_description"));
    EXPECT_TRUE(hasLine(log, "FacebookHelper::Purchase logged"));
}

TEST_F(SocialTest, GraphRequestsUseTheirPathsAndRequestApiLogsOnlySuccess) {
    // Code 0 is a success and code 1 a failure; both rounds must send the same requests and differ
    // only in the log.
    for (const int code : {0, 1}) {
        agent()->reset();
        testsupport::LogCapture log;
        // Both answers belong to the same operation, so they are matched by order: "perms" goes to
        // getPermissions() and "photo" to requestAPI(). Swapping the two helper calls would swap
        // the texts.
        agent()->queueResult(Op::GraphRequest, code, "perms");
        agent()->queueResult(Op::GraphRequest, code, "photo");
        helper()->getPermissions();
        helper()->requestAPI();
        deliver();
        const auto graph = calls("graphRequest");
        ASSERT_EQ(graph.size(), 2u);
        EXPECT_EQ(graph[0].text, "/me/permissions");
        EXPECT_EQ(graph[0].method, 0);
        EXPECT_TRUE(graph[0].params.empty());
        EXPECT_EQ(graph[1].text, "/me/photos");
        EXPECT_EQ(graph[1].method, 1);
        EXPECT_EQ(keysOf(graph[1].params), std::set<std::string>{"url"});
        // getPermissions() logs the answer's text for either code, unlike requestAPI().
        EXPECT_TRUE(hasLine(log, "FacebookHelper::getPermissions: perms"));
        EXPECT_EQ(hasLine(log, "FacebookHelper::requestAPI::photo"), code == 0);
        // Counting by prefix makes the failure round stricter than the line above: requestAPI()
        // may then log nothing at all, not merely omit "photo".
        EXPECT_EQ(linesStartingWith(log, "FacebookHelper::requestAPI").size(), code == 0 ? 1u : 0u);
    }
}

TEST_F(SocialTest, DialogsThatCannotBeShownOnlySaySo) {
    // Each lambda captures nothing, so it converts to a plain function pointer; it reaches the
    // helper through getInstance().
    const struct {
        void (*open)();
        const char* dialog;
        std::set<std::string> keys;
        const char* cannotOpen;
        const char* answered;
    } cases[] = {
        {[] { FacebookHelper::getInstance()->shareOpenGraph(); },
         "shareOpenGraph",
         {"dialog", "action_type", "preview_property_name", "title", "image", "url", "description"},
         "FacebookHelper::shareOpenGraph::Can't open dialog for share_open_graph",
         "FacebookHelper::shareOpenGraph::done"},
        {[] { FacebookHelper::getInstance()->messageOpenGraph(); },
         "messageOpenGraph",
         {"dialog", "action_type", "preview_property_name", "title", "image", "url", "description"},
         "FacebookHelper::messageOpenGraph::Can't open dialog for message_open_graph",
         "FacebookHelper::messageOpenGraph::done"},
        {[] { FacebookHelper::getInstance()->messageLink(); },
         "messageLink",
         {"dialog", "description", "title", "link", "imageUrl"},
         "FacebookHelper::messageLink::Can't open dialog for message_link",
         "FacebookHelper::messageLink::done"},
    };
    for (const auto& c : cases) {
        for (const bool presentable : {false, true}) {
            agent()->reset();
            agent()->setDialogPresentable(c.dialog, presentable);
            // The answer is queued in both rounds, but in the refused one no dialog call is made
            // that could use it.
            agent()->queueResult(Op::Dialog, 0, "done");
            testsupport::LogCapture log;
            c.open();
            deliver();
            const auto asked = calls("canPresentDialog");
            ASSERT_EQ(asked.size(), 1u) << c.dialog;
            EXPECT_EQ(asked[0].params.at("dialog"), c.dialog);
            // "dialog" is among the expected keys because the kind of dialog travels as an
            // ordinary parameter of the question.
            EXPECT_EQ(keysOf(asked[0].params), c.keys) << c.dialog;
            EXPECT_EQ(calls("dialog").size(), presentable ? 1u : 0u) << c.dialog;
            // The whole list must be one line: the refusal when the dialog cannot be presented, or
            // the answer's text when it can. Logging both, or either one twice, fails.
            EXPECT_EQ(linesStartingWith(log, "FacebookHelper::"),
                      std::vector<std::string>{presentable ? c.answered : c.cannotOpen});
        }
    }
}

TEST_F(SocialTest, TheMediaLinkIsOpenedWithoutAskingFirst) {
    // A failure code is used on purpose: the last check shows that the answer's text is logged
    // even then.
    agent()->queueResult(Op::Dialog, 1, "no media here");
    testsupport::LogCapture log;
    helper()->shareSimpleMediaLink("ignored");
    deliver();
    EXPECT_TRUE(calls("canPresentDialog").empty());
    const auto opened = calls("dialog");
    ASSERT_EQ(opened.size(), 1u);
    // The agent is asked for "shareLink", while the log line carries the method's own name, so the
    // two names must not be merged.
    EXPECT_EQ(opened[0].params.at("dialog"), "shareLink");
    EXPECT_EQ(keysOf(opened[0].params),
              (std::set<std::string>{"dialog", "name", "caption", "description", "media_source",
                                     "link"}));
    EXPECT_TRUE(hasLine(log, "FacebookHelper::shareSimpleMediaLink::no media here"));
}

TEST_F(SocialTest, AppRequestsSendTheirFixedParameters) {
    // actionType is null for the requests whose key set has no action_type, and the value check
    // below is skipped for them.
    const struct {
        void (*send)();
        const char* name;
        std::set<std::string> keys;
        const char* actionType;
    } cases[] = {
        {[] { FacebookHelper::getInstance()->shareSimpleInvitesRequest("a", "b"); },
         "shareSimpleInvitesRequest",
         {"message", "title"},
         nullptr},
        {[] { FacebookHelper::getInstance()->shareSimpleTie(); },
         "shareSimpleTie",
         {"message", "title", "to"},
         nullptr},
        {[] { FacebookHelper::getInstance()->shareSimpleSLOF(); },
         "shareSimpleSLOF",
         {"message", "title", "filters"},
         nullptr},
        {[] { FacebookHelper::getInstance()->shareSimpleSRE(); },
         "shareSimpleSRE",
         {"message", "to", "action_type", "object_id"},
         "send"},
        {[] { FacebookHelper::getInstance()->shareSimpleTBG(); },
         "shareSimpleTBG",
         {"message", "title", "to", "action_type"},
         "turn"},
    };
    for (const auto& c : cases) {
        agent()->reset();
        // The code here is neither the 0 nor the 1 used elsewhere, and the text must still be
        // logged: these requests do not choose their log line by the code.
        agent()->queueResult(Op::AppRequest, 3, "sent");
        testsupport::LogCapture log;
        c.send();
        deliver();
        const auto requests = calls("appRequest");
        ASSERT_EQ(requests.size(), 1u) << c.name;
        EXPECT_EQ(keysOf(requests[0].params), c.keys) << c.name;
        if (c.actionType != nullptr) {
            EXPECT_EQ(requests[0].params.at("action_type"), c.actionType);
        }
        // Compares the complete log without a prefix filter, so no other line may be written while
        // a request is sent and answered.
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{std::string("FacebookHelper::") + c.name + "::sent"});
    }
    // Runs at once and keeps only the "to" value. Taking index 0 without a check relies on the
    // loop above, which has already required exactly one request from shareSimpleTie().
    const auto tie = [&] {
        agent()->reset();
        helper()->shareSimpleTie();
        return calls("appRequest")[0].params.at("to");
    }();
    EXPECT_NE(tie.find(", "), std::string::npos);  // two ids, comma and space
}

TEST_F(SocialTest, InvitesSendTheSameParametersWhateverTheyAreGiven) {
    helper()->shareSimpleInvitesRequest("first", "second");
    // The explicit length 3 keeps the zero byte inside the string; without it the text would end
    // after the first byte. Comparing whole parameter maps then shows that neither empty nor
    // malformed input changes what is sent.
    helper()->shareSimpleInvitesRequest("", std::string("\xFF\0x", 3));
    const auto requests = calls("appRequest");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].params, requests[1].params);
}

TEST_F(SocialTest, PublishInstallActivatesTheApp) {
    helper()->publishInstall();
    EXPECT_EQ(calls("activateApp").size(), 1u);
    // The total is checked as well, so that activating the app is the only thing the agent is
    // asked to do.
    EXPECT_EQ(agent()->getCalls().size(), 1u);
}
