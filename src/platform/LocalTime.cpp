#include "platform/LocalTime.h"

#include <ctime>

namespace platform {
namespace {

std::function<int()>& hourSource() {
    static std::function<int()> source;
    return source;
}

int systemLocalHour() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return 12;  // No usable clock: noon is as good a guess as any for the sky.
    }
    return local.tm_hour;
}

}  // namespace

int localHour() {
    if (hourSource()) {
        return hourSource()();
    }
    return systemLocalHour();
}

void setLocalHourSource(std::function<int()> source) {
    hourSource() = std::move(source);
}

}  // namespace platform
