#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

/// A settings store of its own in a fresh temporary folder, removed again at the end.
/// reopen() closes and reopens the store file, as a restart of the program would.
class TempStore {
public:
    TempStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brimble-settings-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_directory = pattern;
        }
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(m_directory);
    }

    ~TempStore() {
        engine::UserDefault::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove_all(m_directory, ignored);
    }

    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    void reopen() { engine::UserDefault::destroyInstance(); }

    bool isReady() const { return !m_directory.empty(); }
    const std::string& getDirectory() const { return m_directory; }

private:
    std::string m_directory;
};
