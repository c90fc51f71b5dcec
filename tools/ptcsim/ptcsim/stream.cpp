// SPDX-License-Identifier: GPL-3.0-or-later
#include "ptcsim/stream.h"

#include <algorithm>

namespace ptcsim {

namespace {

// Lines of ordinary length with the letters, digits and punctuation a contact brings, so that a
// terminal does its usual work on every byte.
constexpr std::string_view kText = "SIMSTR de SIMSTR: the streaming station of the PTC simulator, no end.\r\n"
                                   "The quick brown fox jumps over the lazy dog; THE QUICK BROWN FOX!\r\n"
                                   "0123456789 +-*/=()[]<>{}?.,:;'\"#$%&@_|~ 9876543210\r\n"
                                   "Name here is Sim, QTH Nowhere, rig a PTC on a pseudo-terminal.\r\n"
                                   "How do you copy? Go on with your text, I keep sending regardless.\r\n"
                                   "\r\n";

} // namespace

// Out-of-range arguments are clamped, not refused, so both values are at least 1 and the piece
// size that advance() divides by is never zero.
Stream::Stream(int bytesPerSecond, int chunk)
    : rate_(std::clamp(bytesPerSecond, 1, kMaxRate)), chunk_(std::clamp(chunk, 1, kMaxChunk))
{
}

std::string_view Stream::text()
{
    return kText;
}

std::string Stream::advance(std::int64_t ms)
{
    std::string out;
    if (ms <= 0)
        return out;
    // Credit counts thousandths of a byte, so no fraction is lost between calls. At 20 bytes a
    // second with chunks of 16, a piece costs 16000; 1000 ms earn 20000, which pays for one piece
    // and carries 4000 over.
    credit_ += ms * rate_;
    const std::int64_t piece = std::int64_t(chunk_) * 1000;
    if (credit_ < piece)
        return out;
    const std::int64_t pieces = credit_ / piece;
    credit_ -= pieces * piece;
    std::size_t left = std::size_t(pieces) * std::size_t(chunk_);
    out.reserve(left);
    made_ += left;
    // Each copy stops at the end of the text, where the modulo takes at_ back to 0. As at_ stays
    // below the text's size, every pass copies at least one byte.
    while (left > 0) {
        const std::size_t now = std::min(left, kText.size() - at_);
        out.append(kText.substr(at_, now));
        at_ = (at_ + now) % kText.size();
        left -= now;
    }
    return out;
}

} // namespace ptcsim
