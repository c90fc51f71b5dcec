// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive/callsignspotter.h"

#include <array>

namespace {

bool isLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Letters, digits and '/' make words; every other byte ends one. A table, as it is asked per byte.
constexpr std::array<bool, 256> WordCharacters = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/';
    return table;
}();

bool isWordCharacter(char c)
{
    return WordCharacters[static_cast<unsigned char>(c)];
}

// The base form: one or two letters or a digit and a letter, a digit, one to four letters.
bool isBase(const QByteArray& part)
{
    const qsizetype n = part.size();
    qsizetype i = 0;
    if (n >= 2 && isDigit(part[0]) && isLetter(part[1]))
        i = 2;
    else if (n >= 2 && isLetter(part[0]) && isLetter(part[1]))
        i = 2;
    else if (n >= 1 && isLetter(part[0]))
        i = 1;
    else
        return false;
    if (i >= n || !isDigit(part[i]))
        return false;
    ++i;
    const qsizetype letters = n - i;
    if (letters < 1 || letters > 4)
        return false;
    for (; i < n; ++i) {
        if (!isLetter(part[i]))
            return false;
    }
    return true;
}

// A prefix ("HB9", "DL", "EA8") or a suffix ("P", "MM", "QRP", "5"): capitals and digits.
bool isAddition(const QByteArray& part)
{
    if (part.isEmpty() || part.size() > 4)
        return false;
    for (char c : part) {
        if (!isLetter(c) && !isDigit(c))
            return false;
    }
    return true;
}

} // namespace

bool isCallSign(const QByteArray& word)
{
    const QByteArrayList parts = word.split('/');
    switch (parts.size()) {
    case 1:
        return isBase(parts[0]);
    case 2:
        return (isAddition(parts[0]) && isBase(parts[1])) || (isBase(parts[0]) && isAddition(parts[1]));
    case 3:
        return isAddition(parts[0]) && isBase(parts[1]) && isAddition(parts[2]);
    default:
        return false;
    }
}

QByteArray baseCall(const QByteArray& word)
{
    const QByteArrayList parts = word.split('/');
    // With a prefix the call is the second part ("HB9/PA3ZZZ"), unless only the first has its form
    // ("PA3ZZZ/P"); a prefix that has a call's form itself ("DL1/PA3ZZZ" is not written) loses.
    if (parts.size() >= 2 && isBase(parts[1]))
        return parts[1];
    for (const QByteArray& part : parts) {
        if (isBase(part))
            return part;
    }
    return word;
}

void CallSignSpotter::feed(quint8 channel, const char* text, qsizetype length, QByteArrayList& found)
{
    if (channel != 1 && channel != OtherStation)
        return;
    Carry& carry = m_carry[channel - 1];
    Word& word = carry.word;
    for (qsizetype i = 0; i < length; ++i) {
        const char c = text[i];
        if (carry.skipNext) {
            carry.skipNext = false;
            continue;
        }
        if (isWordCharacter(c)) {
            if (word.length < WordRoom)
                word.chars[word.length++] = c;
            else
                word.tooLong = true;
        } else if (c == ' ' && word.length == 0) {
            // Blanks between words: nothing to do.
        } else if (c == '\b') {
            if (word.length > 0 && !word.tooLong)
                --word.length;
        } else if (c == '\x1e') {
            carry.skipNext = true;
        } else if (word.length > 0 || word.tooLong) {
            wordEnded(channel, carry, found);
        }
    }
}

namespace {

bool is(const char* chars, int length, const char* upper, int upperLength, bool anyCase)
{
    if (length != upperLength)
        return false;
    for (int i = 0; i < length; ++i) {
        const char c = anyCase && chars[i] >= 'a' && chars[i] <= 'z' ? char(chars[i] - 'a' + 'A') : chars[i];
        if (c != upper[i])
            return false;
    }
    return true;
}

} // namespace

void CallSignSpotter::wordEnded(quint8 channel, Carry& carry, QByteArrayList& found)
{
    Word& word = carry.word;
    if (word.tooLong)
        word.length = 0;
    const Word& previous = carry.previous;
    const bool afterDe = channel == OtherStation && (is(previous.chars, previous.length, "de", 2, false) ||
                                                     is(previous.chars, previous.length, "DE", 2, false));
    const bool afterConnectedTo =
        is(previous.chars, previous.length, "TO", 2, true) &&
        is(carry.beforePrevious.chars, carry.beforePrevious.length, "CONNECTED", 9, true);
    if ((afterDe || afterConnectedTo) && word.length > 0) {
        const QByteArray call(word.chars, word.length);
        if (isCallSign(call) && baseCall(call) != m_ownBase)
            found.append(call);
    }
    carry.beforePrevious = carry.previous;
    carry.previous = word;
    word.length = 0;
    word.tooLong = false;
}
