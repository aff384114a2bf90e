#include "SocialFixture.h"
#include "settings/DBHelper.h"

using Op = engine::plugin::SocialAgent::Operation;

namespace {

// Records whether the remembered flag was already set when it was told.
class PersistProbe : public FacebookListener {
public:
    void onLoginSuccess() override {
        flagWhenTold.push_back(FacebookHelper::getInstance()->isLoggedPersist());
    }
    void onShareSuccess() override {}
    void onLoginFailed() override { ++failures; }
    void onShareFailed() override {}
    std::vector<bool> flagWhenTold;
    int failures = 0;
};

}  // namespace

// One test, in the order a device lives through: the helper is process-wide and reads the
// stored flag once, when it is built.
TEST_F(SocialTest, TheFirstSuccessfulLoginIsRememberedForGood) {
    EXPECT_FALSE(helper()->isLoggedPersist());
    PersistProbe probe;
    add(probe);

    agent()->queueResult(Op::Login, 1, "denied");
    helper()->loginWithPermissions();  // a failure, told as one; stores nothing
    agent()->queueResult(Op::Login, 1, "denied");
    helper()->login();
    deliver();
    EXPECT_EQ(probe.failures, 2);
    EXPECT_FALSE(helper()->isLoggedPersist());
    EXPECT_FALSE(DBHelper::getBool("facebook-logged", false));

    agent()->queueResult(Op::Login, 0, "{}");
    helper()->login();
    deliver();
    EXPECT_EQ(probe.flagWhenTold, (std::vector<bool>{false}));  // told before it is stored
    EXPECT_TRUE(helper()->isLoggedPersist());
    EXPECT_TRUE(DBHelper::getBool("facebook-logged", false));

    helper()->setLoggedPersist(false);
    helper()->logout();
    EXPECT_TRUE(helper()->isLoggedPersist());
    EXPECT_TRUE(DBHelper::getBool("facebook-logged", false));
}
