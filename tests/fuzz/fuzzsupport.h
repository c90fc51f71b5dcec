// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A broken property must stop the run like a sanitizer finding does, so that libFuzzer keeps the
// input and the corpus replay fails, in every build type (assert() vanishes with NDEBUG).
#define FUZZ_CHECK(condition)                                                                          \
    do {                                                                                               \
        if (!(condition)) {                                                                            \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                              \
        }                                                                                              \
    } while (false)

// Takes the fuzzer's bytes front to back: control bytes first, then the payload. Running out of
// bytes yields zeros and empty arrays, so every input is a valid test case.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    quint16 word()
    {
        const quint16 high = byte();
        return quint16((high << 8) | byte());
    }
    bool empty() const { return m_pos >= m_size; }
    std::size_t remaining() const { return m_size - m_pos; }

    QByteArray take(std::size_t n)
    {
        n = n < remaining() ? n : remaining();
        QByteArray out(reinterpret_cast<const char*>(m_data + m_pos), qsizetype(n));
        m_pos += n;
        return out;
    }
    // A length byte, then that many bytes.
    QByteArray chunk() { return take(byte()); }
    QByteArray rest() { return take(remaining()); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};
