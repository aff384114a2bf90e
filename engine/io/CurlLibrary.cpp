/*
 * Turns a shared library into a table of callable libcurl function pointers. open() loads the
 * library, fills each slot by symbol name and then runs libcurl's global set-up, handing out the
 * table only when all three steps succeed. get() does this once for the process and gives each
 * caller the same table, or the same failure.
 */
#include "engine/io/CurlLibrary.h"

#include "engine/sdl/SharedObject.h"

#include <mutex>

namespace engine {
namespace {

// The libcurl function called `name` into `slot`.
template <typename Function>
bool bind(void* library, const char* name, Function& slot, std::string& error) {
    return shared_object::bind(library, "libcurl", name, slot, error);
}

}  // namespace

std::unique_ptr<CurlLibrary> CurlLibrary::open(const char* name, std::string& error) {
    void* library = shared_object::open(name, error);
    if (library == nullptr) {
        return nullptr;
    }
    auto curl = std::make_unique<CurlLibrary>();
    // The && chain stops at the first function that is missing, so the slots after it stay null
    // and a partly filled table must not be handed out.
    const bool bound = bind(library, "curl_global_init", curl->globalInit, error) &&
                       bind(library, "curl_multi_init", curl->multiInit, error) &&
                       bind(library, "curl_multi_cleanup", curl->multiCleanup, error) &&
                       bind(library, "curl_multi_add_handle", curl->multiAddHandle, error) &&
                       bind(library, "curl_multi_remove_handle", curl->multiRemoveHandle, error) &&
                       bind(library, "curl_multi_perform", curl->multiPerform, error) &&
                       bind(library, "curl_multi_info_read", curl->multiInfoRead, error) &&
                       bind(library, "curl_multi_poll", curl->multiPoll, error) &&
                       bind(library, "curl_multi_wakeup", curl->multiWakeup, error) &&
                       bind(library, "curl_easy_init", curl->easyInit, error) &&
                       bind(library, "curl_easy_cleanup", curl->easyCleanup, error) &&
                       bind(library, "curl_easy_setopt", curl->easySetopt, error) &&
                       bind(library, "curl_easy_getinfo", curl->easyGetinfo, error) &&
                       bind(library, "curl_easy_strerror", curl->easyStrerror, error);
    // Closing is possible here because none of the library's functions has been called yet.
    if (!bound) {
        shared_object::close(library);
        return nullptr;
    }
    if (curl->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        error = std::string(name) + " did not start";
        return nullptr;
    }
    return curl;
}

const CurlLibrary* CurlLibrary::get(std::string& error) {
    static std::once_flag s_opened;
    static std::unique_ptr<CurlLibrary> s_curl;
    static std::string s_error;
    // Callers that arrive during the first open wait for it. A failure is kept too: later calls
    // get null and the stored reason without another try.
    std::call_once(s_opened, [] { s_curl = open("libcurl.so.4", s_error); });
    error = s_error;
    return s_curl.get();
}

}  // namespace engine
