// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/hostmode/hostlinkmessage.h"

#include <QList>

// Takes link message text apart by plain string tests, so text that lacks the expected form comes
// back unchanged, as false or as empty, never as an error.
QByteArray hostLinkMessageText(const QByteArray& text)
{
    if (!text.startsWith('('))
        return text;
    const qsizetype close = text.indexOf(") ");
    // One or two digits fit: "(3) " closes at 2, "(31) " at 3.
    if (close < 2 || close > 3)
        return text;
    for (qsizetype i = 1; i < close; ++i) {
        if (text.at(i) < '0' || text.at(i) > '9')
            return text;
    }
    return text.mid(close + 2);
}

bool hostLinkMessageIs(const QByteArray& message, QByteArrayView words)
{
    return message.size() >= words.size() &&
           QByteArrayView(message).first(words.size()).compare(words, Qt::CaseInsensitive) == 0;
}

QByteArray hostLinkMessageCall(const QByteArray& message, const QByteArray& word)
{
    const QList<QByteArray> words = message.simplified().split(' ');
    // A matching last word has none behind it, so the result is empty.
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (words.at(i).compare(word, Qt::CaseInsensitive) == 0)
            return words.at(i + 1);
    }
    return {};
}
