// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PTC streams for the receive benchmarks, made the same way in every process from a seed.
//
// Realistic: the other station on channel 2, our own echo on channel 3, lines of 40 to 75
// characters ending in CR LF, a typing error taken back with a backspace now and then, and a
// status byte (0x1E and a "connected" value) every 200 to 400 bytes.
//
// LogExact: the same traffic, but with line ends that leave no doubt about what the receive log
// must hold whatever the read boundaries: a lone CR, or a lone LF behind a character; never CR LF
// (whose pairing depends on whether both land in one read). Status values are 0x80 to 0xBF, which
// the text never uses, so a status value that a read boundary separates from its 0x1E (and that
// the decoder then takes as text) can be told apart when the log is compared.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>

namespace BenchStream {

// Realistic: lines ending in CR LF on two channels. LogExact: see bench_longrun. OneLine: the same
// words on channel 2 with no line end at all (a station that never sends a CR).
enum class Kind { Realistic, LogExact, OneLine };

constexpr char ChannelOther = 0x02;
constexpr char ChannelEcho = 0x03;
constexpr char StatusMarker = 0x1E;
constexpr char Backspace = 0x08;

inline bool isStatusValue(unsigned char b)
{
    return b >= 0x80 && b <= 0xBF;
}

inline std::string make(Kind kind, std::size_t size, std::uint32_t seed = 4711)
{
    static const char* const words[] = {"the", "station", "is", "running", "100", "watts", "into", "a",
        "dipole", "at", "15", "metres", "name", "here", "is", "Jan", "and", "QTH", "near", "Utrecht", "tnx",
        "for", "the", "report", "pse", "kn", "RST", "599", "weather", "cloudy", "73", "de", "PA3XYZ",
        "caf\xE9", "M\xFCnster", "G\xF6teborg", "<CR>", "~", "{ok}"};
    static const unsigned char statusValues[] = {0xA2, 0xA3, 0xAA, 0xAB};
    std::mt19937 rng(seed);
    auto bounded = [&rng](std::uint32_t n) { return std::uint32_t(rng() % n); };
    std::string s;
    s.reserve(size + 256);
    std::size_t nextStatus = 300;
    char channel = 0;
    while (s.size() < size) {
        const char wanted = kind == Kind::OneLine || bounded(10) < 7 ? ChannelOther : ChannelEcho;
        if (wanted != channel) {
            channel = wanted;
            s += channel;
        }
        const std::size_t lineLength = 40 + bounded(36);
        const std::size_t lineStart = s.size();
        while (s.size() - lineStart < lineLength) {
            s += words[bounded(std::uint32_t(std::size(words)))];
            if (bounded(40) == 0) {
                s += 'x';
                s += Backspace;
            }
            s += ' ';
        }
        if (kind == Kind::Realistic)
            s += "\r\n";
        else if (kind == Kind::LogExact)
            s += bounded(8) == 0 ? '\n' : '\r';
        if (s.size() >= nextStatus) {
            s += StatusMarker;
            s += char(statusValues[bounded(std::uint32_t(std::size(statusValues)))]);
            nextStatus = s.size() + 200 + bounded(200);
        }
    }
    s.resize(size);
    // A cut status pair would make the marker eat the first byte of whatever follows.
    if (!s.empty() && s.back() == StatusMarker)
        s.back() = ' ';
    return s;
}

// The end marker a feed is closed with: its own line on channel 2, found in the pane by its text.
inline std::string endMarkerText(int id)
{
    return "END" + std::to_string(id);
}
inline std::string endMarker(int id)
{
    return std::string(1, ChannelOther) + "\r" + endMarkerText(id) + "\r";
}

} // namespace BenchStream
