#pragma once

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "support/TempDir.h"

#include <string>

/// A settings store of its own in a fresh temporary folder, removed again at the end.
/// reopen() closes the store file; the next use opens it again, as a restart would.
class TempStore {
public:
    TempStore() {
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(m_folder.path());
    }

    ~TempStore() { engine::UserDefault::destroyInstance(); }

    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    void reopen() { engine::UserDefault::destroyInstance(); }

    bool isReady() const { return !m_folder.path().empty(); }
    const std::string& getDirectory() const { return m_folder.path(); }

private:
    testsupport::TempDir m_folder;
};
