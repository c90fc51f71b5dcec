// SPDX-License-Identifier: GPL-3.0-or-later
#include "ptcsim/tracelog.h"

#include <chrono>
#include <ctime>

namespace ptcsim {

namespace {

// Local time of day without a date, such as 14:03:07.042. Seconds and milliseconds come from the
// same clock reading, so they can't disagree across a second's boundary.
std::string stamp()
{
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[32];
    std::size_t n = std::strftime(buffer, sizeof buffer, "%H:%M:%S", &local);
    std::snprintf(buffer + n, sizeof buffer - n, ".%03d", millis);
    return buffer;
}

} // namespace

TraceLog::~TraceLog()
{
    if (file_)
        std::fclose(file_);
}

bool TraceLog::open(const std::string& path)
{
    // An earlier file is closed first and the new one is appended to. If opening fails, file_ is
    // null and write() and note() do nothing.
    std::lock_guard lock(mutex_);
    if (file_)
        std::fclose(file_);
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

std::string TraceLog::readable(std::string_view bytes)
{
    static const char* const names[32] = {"NUL", "01", "02", "03", "04", "05",  "06",  "BEL", "BS",   "TAB", "LF",
                                          "0B",  "0C", "CR", "0E", "0F", "10",  "XON", "12",  "XOFF", "14",  "15",
                                          "16",  "17", "18", "19", "1A", "ESC", "1C",  "1D",  "1E",   "1F"};
    std::string text;
    for (char ch : bytes) {
        // Where char is signed, a byte such as 0xE9 would be negative, pass the test below and
        // index before the table.
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20) {
            text += '<';
            text += names[c];
            text += '>';
        } else if (c >= 0x7F || c == '<') {
            // A literal '<' becomes <3C>, so it can't be mistaken for the start of a spelled-out
            // byte.
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", c);
            text += hex;
        } else {
            text += ch;
        }
    }
    return text;
}

void TraceLog::write(std::string_view direction, std::string_view bytes)
{
    std::lock_guard lock(mutex_);
    if (!file_ || bytes.empty())
        return;
    // The direction needs its length because a string_view need not end in NUL. readable() spells
    // NUL out, so c_str() shows the whole run.
    std::fprintf(file_, "%s %.*s %s\n", stamp().c_str(), static_cast<int>(direction.size()), direction.data(),
                 readable(bytes).c_str());
    // Flushed per entry so that someone following the file sees it at once.
    std::fflush(file_);
}

void TraceLog::note(std::string_view text)
{
    std::lock_guard lock(mutex_);
    if (!file_)
        return;
    // The text goes in as it is, without readable(), so a line break in it would split the entry.
    std::fprintf(file_, "%s --- %.*s\n", stamp().c_str(), static_cast<int>(text.size()), text.data());
    std::fflush(file_);
}

} // namespace ptcsim
