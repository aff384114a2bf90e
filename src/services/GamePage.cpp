/*
 * Holds one replaceable page address, seeded from the build's configuration on first use.
 */
#include "services/GamePage.h"

#include "GameConfig.h"

namespace {

std::string& address() {
    static std::string page = config::kWebPageUrl;
    return page;
}

}  // namespace

const std::string& GamePage::getAddress() {
    return address();
}

void GamePage::setAddress(std::string page) {
    // References that getAddress returned earlier now read the new text.
    address() = std::move(page);
}
