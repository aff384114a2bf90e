#include "SocialFixture.h"
#include "settings/DBHelper.h"

// Its own program: the helper reads the stored flag once, when it is first built.
TEST_F(SocialTest, AFlagStoredByAnEarlierRunIsReadAtStart) {
    DBHelper::saveBool("facebook-logged", true);
    EXPECT_TRUE(helper()->isLoggedPersist());
    EXPECT_FALSE(helper()->isLoggedIn());
}
