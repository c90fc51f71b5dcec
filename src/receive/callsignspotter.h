// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayList>

// Whether `word` has the form of an amateur call sign: one or two letters or a digit and a letter,
// a digit, one to four letters; optionally a prefix such as "HB9/" and a suffix such as "/P".
// Capitals only: calls are written so, and a word in small letters that happens to fit is no call.
bool isCallSign(const QByteArray& word);
// The call without its prefix and suffix ("HB9/PA3ZZZ/P" gives "PA3ZZZ"); `word` itself when it has
// no part of the call-sign form.
QByteArray baseCall(const QByteArray& word);

// Finds the calls in received text: the call of a "CONNECTED TO" line, and a call behind "de" or "DE"
// on the other station's channel (2). The text arrives in pieces as the port hands it over, so each
// channel keeps the word it is in and the two words before it: a call split across two blocks is
// still found.
class CallSignSpotter final
{
public:
    static constexpr quint8 OtherStation = 2; // the received text; channel 1 carries the PTC's messages

    // The own call, which is never reported, with or without a prefix or suffix.
    void setOwnCall(const QByteArray& call) { m_ownBase = baseCall(call.trimmed().toUpper()); }

    // Feeds text of `channel` (1 or 2; others are ignored); a backspace takes back the last character,
    // and the byte behind a status marker (0x1E) is skipped, as the decoder does. Calls found are
    // appended to `found`.
    void feed(quint8 channel, const char* text, qsizetype length, QByteArrayList& found);
    void feed(quint8 channel, const QByteArray& text, QByteArrayList& found)
    {
        feed(channel, text.constData(), text.size(), found);
    }

    // A status marker at the end of a block takes no byte of the next one.
    void blockEnded()
    {
        for (Carry& carry : m_carry)
            carry.skipNext = false;
    }

private:
    static constexpr int WordRoom = 16; // longer words are no calls and are not kept

    struct Word
    {
        char chars[WordRoom];
        int length = 0;
        bool tooLong = false;
    };
    struct Carry
    {
        Word word;
        Word previous;       // the word before
        Word beforePrevious; // and the one before that
        bool skipNext = false;
    };
    void wordEnded(quint8 channel, Carry& carry, QByteArrayList& found);

    Carry m_carry[2];
    QByteArray m_ownBase;
};
