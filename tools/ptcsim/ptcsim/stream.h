// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ptcsim {

// A station that sends a fixed, printable text (CR LF at every line end) over and over at an
// average rate, a piece of `chunk` bytes at a time, for measuring a terminal's receive cost. Its
// clock is the one it is advanced by; the rate holds exactly over any stretch of it, within a piece.
class Stream final
{
public:
    static constexpr int kMaxRate = 100000;
    static constexpr int kMaxChunk = 4096;
    static constexpr const char* kCall = "SIMSTR";

    Stream(int bytesPerSecond, int chunk);

    // The pieces that fall due in the next `ms`, in order and joined.
    std::string advance(std::int64_t ms);
    // Bytes handed out since the start.
    std::uint64_t made() const { return made_; }
    int rate() const { return rate_; }
    int chunk() const { return chunk_; }

    // The text it repeats.
    static std::string_view text();

private:
    int rate_;
    int chunk_;
    std::int64_t credit_ = 0; // byte-milliseconds earned and not yet handed out
    std::size_t at_ = 0;      // where in the text the next piece begins
    std::uint64_t made_ = 0;
};

} // namespace ptcsim
