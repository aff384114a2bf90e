#include "screens/Browser.h"

#include "engine/director/Device.h"
#include "screens/Notice.h"

bool Browser::open(const std::string& url) {
    // A run without a window has no browser to show the page in, whatever the opener says.
    const bool opened = engine::Device::openURL(url) && !engine::Device::isHeadless();
    if (!opened) {
        Notice::show("Could not open the browser");
    }
    return opened;
}
