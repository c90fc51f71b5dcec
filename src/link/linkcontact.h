// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>

#include <functional>

// What the logbook needs of one link: who was on the other side, when it came up and went down
// (UTC) and how it ran. The times are those of the status bytes that raised and cleared Connected,
// not of the moment the operator logs, so a contact logged late keeps its real times.
struct ContactFacts
{
    QByteArray call;
    QDateTime start;
    QDateTime end; // invalid while the link lasts
    QByteArray mode;    // as ADIF names it: "PAC"
    QByteArray submode; // "PAC2", "PAC3"; empty when the level is not known
};

// The facts of the last link; they stay after its end until the next link comes up.
class LinkContact final : public QObject
{
    Q_OBJECT

public:
    explicit LinkContact(QObject* parent = nullptr) : QObject(parent) {}

    // The current moment in UTC; tests fix it.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };

    // A link came up since the program started.
    bool known() const { return m_facts.start.isValid(); }
    bool up() const { return m_up; }
    const ContactFacts& facts() const { return m_facts; }

    // The link came up: the facts of the one before are replaced.
    void linkUp(const QByteArray& call, const QByteArray& mode, const QByteArray& submode);
    // The other station's call became known while the link is up (the connect message may come
    // after the status byte); an empty call or one after the end changes nothing.
    void callKnown(const QByteArray& call);
    void linkDown();

signals:
    void changed();

private:
    ContactFacts m_facts;
    bool m_up = false;
};
