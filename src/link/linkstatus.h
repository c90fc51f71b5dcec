// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>

#include "link/linkcontact.h"

// What the link is doing, as far as several subsystems act on it: the PTC's mode as its status byte
// or the last command reports it, whether a link to the other station is up, who sends, the other
// station's call and name, and which PTC answers. The receive path's status decoding, the mode commands, the
// calling, the logbook and the PTC's start-up change it; the status bar, the transmit path, the
// logbook and the close read it.
class LinkStatus final : public QObject
{
    Q_OBJECT

public:
    explicit LinkStatus(QObject* parent = nullptr);

    // "LISTEN", "CALLING", "STANDBY", "UNPRO ..." and the other texts of the mode field.
    const QByteArray& modeStatus() const { return m_modeStatus; }
    void setModeStatus(const QByteArray& status);
    bool connected() const { return m_connected; }
    void setConnected(bool connected);
    // Bit 3 of the status byte: this station is the sending side.
    bool directionBit() const { return m_directionBit; }
    void setDirectionBit(bool sending);

    // The other station's call; it changes through these alone.
    const QByteArray& hisCall() const { return m_hisCall; }
    // "CONNECTED to <call>" in a received block.
    void callFromConnectMessage(const QByteArray& call);
    // The status byte's mode field says the link is over.
    void clearCallOnLinkEnd();
    // The call typed into the connect form, or the entry chosen from the call list.
    void callFromConnectForm(const QByteArray& call);
    void callFromCallList(const QByteArray& call);
    // The logbook form took the call from the text picked in the receive pane.
    void callFromLogBook(const QByteArray& call);
    // The operator copied text out of the receive pane: the call is taken from the clipboard anew.
    void clearCallOnCopy();
    // The other station's name, as the logbook form gave it; the macros send it.
    const QByteArray& hisName() const { return m_hisName; }
    void nameFromLogBook(const QByteArray& name);

    // The PTC's duplex ("Pd 1": our own echo is not shown) and its PACTOR level 3; the mode
    // commands switch them.
    bool duplex() const { return m_duplex; }
    void setDuplex(bool on) { m_duplex = on; }
    bool pactorLevel3() const { return m_pactorLevel3; }
    void setPactorLevel3(bool on) { m_pactorLevel3 = on; }
    // The PTC's messages were switched on by the program, not by the operator (for the first read
    // after the start, by the window; for the mailbox check, by the mailbox), which switches them off
    // again.
    bool messagesAutoOn() const { return m_messagesAutoOn; }
    void setMessagesAutoOn(bool on) { m_messagesAutoOn = on; }

    // 0 unknown, 1 Z80 PTC, 2 PTC PLUS, 3 PTC-IIe, 4 PTC-II, 5 PTC-IIpro, as the model test found it.
    quint8 ptcType() const { return m_ptcType; }
    void setPtcType(quint8 type);
    // The model's name as the window's bar shows it and the line record's header names it.
    const QByteArray& modelName() const { return m_modelName; }
    void setModelName(const QByteArray& name);
    // The name of the type the model test found; a type it does not know leaves the name as it is.
    // True when the type is known.
    bool nameModelFromType();
    // The kind of operation ("PACTOR") pane 1 names.
    const QByteArray& modeName() const { return m_modeName; }
    void setModeName(const QByteArray& name);

    // The facts of the last link for the logbook, kept as Connected and the call change.
    LinkContact& contact() { return m_contact; }
    const LinkContact& contact() const { return m_contact; }

signals:
    void modeStatusChanged();
    void connectedChanged(bool connected);
    void directionChanged(bool sending);
    void hisCallChanged();
    void ptcTypeChanged();
    void modelNameChanged();

private:
    void setHisCall(const QByteArray& call);
    QByteArray pactorSubmode() const;

    QByteArray m_modeStatus;
    bool m_connected = false;
    bool m_directionBit = false;
    QByteArray m_hisCall;
    QByteArray m_hisName;
    bool m_duplex = false;
    bool m_pactorLevel3 = false;
    bool m_messagesAutoOn = false;
    quint8 m_ptcType = 0;
    QByteArray m_modelName;
    QByteArray m_modeName;
    LinkContact m_contact;
};
