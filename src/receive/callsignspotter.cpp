#include "receive/callsignspotter.h"

namespace {

constexpr qsizetype LongestWord = 16;

bool isLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isWordCharacter(char c)
{
    return isLetter(c) || isDigit(c) || (c >= 'a' && c <= 'z') || c == '/';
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

bool sameWord(const QByteArray& word, const char* upper)
{
    return word.compare(upper, Qt::CaseInsensitive) == 0;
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

void CallSignSpotter::feed(quint8 channel, const QByteArray& text, QByteArrayList& found)
{
    if (channel != 1 && channel != OtherStation)
        return;
    Carry& carry = m_carry[channel - 1];
    for (char c : text) {
        if (isWordCharacter(c)) {
            if (carry.word.size() < LongestWord)
                carry.word.append(c);
            else
                carry.wordTooLong = true;
        } else if (c == '\b') {
            if (!carry.word.isEmpty() && !carry.wordTooLong)
                carry.word.chop(1);
        } else if (!carry.word.isEmpty() || carry.wordTooLong) {
            wordEnded(channel, carry, found);
        }
    }
}

void CallSignSpotter::wordEnded(quint8 channel, Carry& carry, QByteArrayList& found)
{
    if (carry.wordTooLong)
        carry.word.clear();
    const bool afterDe = channel == OtherStation && (carry.previous == "de" || carry.previous == "DE");
    const bool afterConnectedTo = sameWord(carry.beforePrevious, "CONNECTED") && sameWord(carry.previous, "TO");
    if ((afterDe || afterConnectedTo) && isCallSign(carry.word) && baseCall(carry.word) != m_ownBase)
        found.append(carry.word);
    carry.beforePrevious.swap(carry.previous);
    carry.previous.swap(carry.word);
    carry.word.clear();
    carry.wordTooLong = false;
}
