/*
 * Chooses one of three background pictures from the local hour when the layer is initialised, then
 * hands it to the common layer.
 */
#include "gameplay/BackgroundLayer.h"

#include "engine/base/Log.h"
#include "platform/LocalTime.h"

BackgroundLayer* BackgroundLayer::create() {
    auto* layer = new BackgroundLayer();
    return engine::autoreleasedIfInitialised(layer, layer->init());
}

bool BackgroundLayer::init() {
    const int hour = platform::localHour();
    engine::log("hour = %d", hour);
    const char* picture = "bg_3.png";  // night: 0 to 5 and 19 to 23
    // Both bounds are inclusive: 12 still gives bg_1.png, while 13 gives bg_2.png.
    if (hour >= 6 && hour <= 12) {
        picture = "bg_1.png";
    } else if (hour >= 13 && hour <= 18) {
        picture = "bg_2.png";
    }
    CommonLayer::initWithBackground(picture);
    return true;
}
