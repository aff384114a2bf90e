#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace sqltest {

/// A fresh folder under the system's temporary directory, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder, without a trailing separator.
    const std::string& path() const { return m_path; }
    /// `relative` under the folder.
    std::string file(const std::string& relative) const { return m_path + "/" + relative; }
    /// Writes `bytes` to `relative` (parents made) and returns the full path.
    std::string write(const std::string& relative, const std::string& bytes) const;

private:
    std::string m_path;
};

/// Collects the engine's log lines while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    /// How many lines equal `line` exactly.
    int count(const std::string& line) const;
    void clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

/// The result of one run of the sqlite3 command-line tool.
struct CliResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

/// Runs the sqlite3 command-line tool (found on PATH) on `database` with `sql` as its one
/// command, in list mode with "|" between columns and no header.
CliResult runSqliteCli(const std::string& database, const std::string& sql);

/// Opens `path` with the C interface, runs `sql` (any number of statements) and closes it;
/// true when every statement ran.
bool execDirect(const std::string& path, const std::string& sql);

/// Upper-case hexadecimal of `bytes`, as SQLite's hex() writes it.
std::string toHex(const std::string& bytes);

/// Reads every byte of `path`.
std::string readFile(const std::string& path);

}  // namespace sqltest
