#include "FuzzCheck.h"
#include "FuzzQuietLog.h"
#include "FuzzScratch.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "screens/AvatarDownloadDelegate.h"
#include "screens/AvatarDownloader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Received : AvatarDownloadDelegate {
    int calls = 0;
    int pixelsWide = 0;
    int pixelsHigh = 0;
    void onDownloadSuccess(engine::Sprite* sprite, AvatarDownloader* /*downloader*/) override {
        ++calls;
        FUZZ_CHECK(sprite != nullptr && sprite->getTexture() != nullptr);
        pixelsWide = sprite->getTexture()->getPixelsWide();
        pixelsHigh = sprite->getTexture()->getPixelsHigh();
    }
};

}  // namespace

// The picture service answers with whatever it likes. Input: one byte of transfer outcome,
// the request's tag up to the first newline (the cache file name it asks to be written to),
// then the body. The delegate hears of a picture exactly when the transfer succeeded and the
// body is a picture within the limits of the size asked for (72 x 72 by default); only a tag
// this class makes becomes a file, in the writable directory and nowhere else, and it holds
// that picture whole.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    silenceEngineLog();
    if (size == 0) {
        return 0;
    }
    FuzzScratch scratch;
    FUZZ_CHECK(scratch.isValid());
    engine::FileUtils::getInstance()->setWritablePath(scratch.directory());

    const bool succeeded = (data[0] & 1) != 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t newline = rest.find('\n');
    const std::string tag =
        newline == std::string::npos ? "12345_72_72.jpg" : rest.substr(0, newline);
    const std::string body = newline == std::string::npos ? rest : rest.substr(newline + 1);

    engine::HttpResponse response;
    response.request.setTag(tag);
    response.succeed = succeeded;
    response.responseCode = succeeded ? 200 : 500 + data[0] % 100;
    response.data.assign(body.begin(), body.end());
    if (!succeeded) {
        response.error = "HTTP status " + std::to_string(response.responseCode);
    }

    Received received;
    AvatarDownloader downloader;
    downloader.setDelegate(&received);
    downloader.onHttpRequestCompleted(nullptr, &response);
    engine::AutoreleasePool::getInstance().clear();

    engine::Image expected;
    const engine::PictureLimits limits = AvatarDownloader::limitsFor(72, 72);
    const bool isPicture = expected.initWithImageData(
        reinterpret_cast<const unsigned char*>(body.data()), body.size(), limits);
    FUZZ_CHECK(received.calls == ((succeeded && isPicture) ? 1 : 0));
    if (received.calls == 1) {
        FUZZ_CHECK(received.pixelsWide == expected.getWidth() &&
                   received.pixelsHigh == expected.getHeight());
        FUZZ_CHECK(received.pixelsWide <= limits.maxWidth &&
                   received.pixelsHigh <= limits.maxHeight);
    }

    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.directory())) {
        written.push_back(entry.path().filename().string());
    }
    if (written.empty()) {
        return 0;
    }
    // A cache file appears only for a picture, under the exact tag, and decodes again.
    FUZZ_CHECK(received.calls == 1);
    FUZZ_CHECK(written.size() == 1 && written[0] == tag);
    const std::string prefix = tag.substr(0, tag.size() - 4);
    FUZZ_CHECK(tag.size() > 4 && tag.compare(tag.size() - 4, 4, ".jpg") == 0 &&
               AvatarDownloader::isValidProfileId(prefix));
    engine::Image cached;
    FUZZ_CHECK(cached.initWithImageFile(scratch.file(tag)));
    FUZZ_CHECK(cached.getWidth() == expected.getWidth() &&
               cached.getHeight() == expected.getHeight());
    return 0;
}
