// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/linkstatus.h"

// Keeps the link's shared state and signals a change only when a value differs from the stored
// one. The new value is stored before the signal, so a directly connected slot already reads it.
// The various sources of the other station's call end in one private setter, which also feeds the
// contact record while a link is up.
LinkStatus::LinkStatus(QObject* parent) : QObject(parent) {}

void LinkStatus::setModeStatus(const QByteArray& status)
{
    if (m_modeStatus == status)
        return;
    m_modeStatus = status;
    emit modeStatusChanged();
}

void LinkStatus::setConnected(bool connected)
{
    if (m_connected == connected)
        return;
    m_connected = connected;
    // The contact takes the call and submode as they stand now: type 4 with level 3 on gives PAC3.
    // A call learnt later follows through setHisCall.
    if (connected)
        m_contact.linkUp(m_hisCall, QByteArrayLiteral("PAC"), pactorSubmode());
    else
        m_contact.linkDown();
    emit connectedChanged(connected);
}

void LinkStatus::setDirectionBit(bool sending)
{
    if (m_directionBit == sending)
        return;
    m_directionBit = sending;
    emit directionChanged(sending);
}

void LinkStatus::setHisCall(const QByteArray& call)
{
    if (m_hisCall == call)
        return;
    m_hisCall = call;
    // Without a link the call just waits in m_hisCall for linkUp; clearing it during a link hands
    // the contact an empty call.
    if (m_connected)
        m_contact.callKnown(call);
    emit hisCallChanged();
}

void LinkStatus::callFromConnectMessage(const QByteArray& call)
{
    setHisCall(call);
}

void LinkStatus::clearCallOnLinkEnd()
{
    setHisCall({});
}

void LinkStatus::callFromConnectForm(const QByteArray& call)
{
    setHisCall(call);
}

void LinkStatus::callFromCallList(const QByteArray& call)
{
    setHisCall(call);
}

void LinkStatus::callFromLogBook(const QByteArray& call)
{
    setHisCall(call);
}

void LinkStatus::clearCallOnCopy()
{
    setHisCall({});
}

void LinkStatus::nameFromLogBook(const QByteArray& name)
{
    m_hisName = name;
}

QByteArray LinkStatus::pactorSubmode() const
{
    // Only the PTC-II family runs the levels the operator switches between; of an older or an
    // unknown model the level is not known.
    if (m_ptcType < 3)
        return {};
    return m_pactorLevel3 ? QByteArrayLiteral("PAC3") : QByteArrayLiteral("PAC2");
}

void LinkStatus::setPtcType(quint8 type)
{
    if (m_ptcType == type)
        return;
    m_ptcType = type;
    emit ptcTypeChanged();
}

void LinkStatus::setModelName(const QByteArray& name)
{
    if (m_modelName == name)
        return;
    m_modelName = name;
    emit modelNameChanged();
}

// setPtcType leaves the name alone, so this has to run after it; type 0 returns false and emits
// nothing.
bool LinkStatus::nameModelFromType()
{
    switch (m_ptcType) {
    case 1: setModelName("Z80 PTC"); return true;
    case 2: setModelName("PTC PLUS"); return true;
    case 3: setModelName("PTC IIe"); return true;
    case 4: setModelName("PTC II"); return true;
    case 5: setModelName("PTC II Pro"); return true;
    default: return false;
    }
}

void LinkStatus::setModeName(const QByteArray& name)
{
    m_modeName = name;
}
