// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace ptcsim {

// A readable trace of the line: one time-stamped entry per run of bytes and direction, control bytes
// spelled out (<CR>, <ESC>, <1E>), so that an operator can follow a whole session with `less`.
class TraceLog final
{
public:
    TraceLog() = default;
    ~TraceLog();
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    void write(std::string_view direction, std::string_view bytes);
    void note(std::string_view text);

    static std::string readable(std::string_view bytes);

private:
    std::FILE* file_ = nullptr;
    std::mutex mutex_;
};

} // namespace ptcsim
