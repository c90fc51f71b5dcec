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

    // Feeds text of `channel` (1 or 2; others are ignored); a backspace takes back the last character.
    // Calls found are appended to `found`.
    void feed(quint8 channel, const QByteArray& text, QByteArrayList& found);

private:
    struct Carry
    {
        QByteArray word;
        QByteArray previous;       // the word before
        QByteArray beforePrevious; // and the one before that
        bool wordTooLong = false;
    };
    void wordEnded(quint8 channel, Carry& carry, QByteArrayList& found);

    Carry m_carry[2];
    QByteArray m_ownBase;
};
