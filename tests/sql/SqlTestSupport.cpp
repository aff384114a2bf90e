/*
 * Gives the database tests temporary folders, a recorder for log lines, and ways to run SQL on a
 * file without going through the helper under test. The SQL goes either to the sqlite3 tool in a
 * child process or straight to the C interface, so a test can prepare or inspect a database
 * independently of the code it checks.
 */
#include "SqlTestSupport.h"

#include "engine/base/Log.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace sqltest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brimble-sql-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs the string's writable buffer. On
    // failure m_path stays empty, and the destructor then removes nothing.
    if (mkdtemp(pattern.data()) != nullptr) {
        m_path = pattern;
    }
}

TempDir::~TempDir() {
    std::error_code error;
    if (!m_path.empty()) {
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::filesystem::remove_all(m_path, error);
    }
}

std::string TempDir::write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path target = file(relative);
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return target.string();
}

LogCapture::LogCapture() {
    // The sink keeps `this`, so it has to be taken off in the destructor before m_lines is gone.
    engine::setLogSink([this](const std::string& line) { m_lines.push_back(line); });
}

LogCapture::~LogCapture() {
    engine::setLogSink(nullptr);
}

int LogCapture::count(const std::string& line) const {
    return static_cast<int>(std::count(m_lines.begin(), m_lines.end(), line));
}

CliResult runSqliteCli(const std::string& database, const std::string& sql) {
    testsupport::TempDir scratch;
    testsupport::Launch launch;
    // No shell between us and the tool, so the SQL reaches it byte for byte.
    launch.program = "sqlite3";
    launch.arguments = {"-batch", "-bail", "-list", "-noheader", "-separator", "|", database, sql};
    launch.errorToOutput = true;
    const testsupport::Finished finished =
        testsupport::run(launch, scratch, "sqlite3", std::chrono::seconds(60));
    CliResult result;
    result.exitCode = finished.status;
    result.output = finished.out + finished.err;
    return result;
}

bool execDirect(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open(path.c_str(), &db) == SQLITE_OK;
    const bool ran =
        opened && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Runs after a failed open too, because SQLite usually hands out a handle even then; closing a
    // null handle does nothing.
    sqlite3_close(db);
    return ran;
}

std::string toHex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // The unsigned type keeps bytes from 0x80 up positive. With a signed char, 0xC3 >> 4 would be
    // a negative index; here it gives 12 and 3, so "C3".
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 0xF];
    }
    return hex;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace sqltest
