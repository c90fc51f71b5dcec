// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QPointer>

#include <functional>
#include <optional>

class HeardList;
class ModeCommands;
class TransmitPath;
class QAbstractButton;
class QAction;
class QWidget;
class TConnectForm;
class Housekeeping;
class LinkControl;
struct Settings;
struct TerminalContext;
class LinkStatus;
class ReceivePause;
class THeardStationsForm;
class TListConnectForm;

// Starting a contact: a typed call, a call from the call list, a heard station, or CQ as an unproto
// broadcast; and adding a heard station to the call list.
class Calling final
{
public:
    struct Controls
    {
        QWidget& window; // parent of the dialogs and the boxes
        QAbstractButton& unproButton;
        QAction& callAStation; // offered only while no link is up
    };
    // A CQ call goes out as a file of the transmit path.
    Calling(const TerminalContext& context, ModeCommands& modes, HeardList& heard,
            const Controls& controls);

    // The dialogs exist from start to end; the wiring creates them in their fixed order.
    void setDialogs(TConnectForm& connectForm, TListConnectForm& listConnectForm);

    void MenuCallAstationClick();
    void MenuCallAListStationClick();
    // "Connect To:" with `call` filled in, as "Call a station" does with the last call.
    void CallAStation(const QByteArray& call);
    void MenuHeardStationsClick();
    void AddToCallListClick(const QByteArray& call);
    // The CQ button and "Call CQ": the CQ text sent as an unproto broadcast.
    void PactorCQClick();

    THeardStationsForm* heardStationsForm() const;
    // When a call was last logged, for the heard list's "worked before"; the window sets it.
    std::function<std::optional<QDateTime>(const QByteArray& call)> lastLogged;
    // The logbook changed: the heard list's marks follow.
    void LogBookChanged();

    // The call of the last "Call a station", offered by the next one.
    QByteArray LastCall;

private:
    void sendConnectCommand(const QByteArray& call);

    LinkControl& m_linkControl;
    Housekeeping& m_housekeeping;
    Settings& m_settings;
    LinkStatus& m_linkStatus;
    ReceivePause& m_pause;
    ModeCommands& m_modes;
    TransmitPath& m_transmit;
    HeardList& m_heard;
    Controls m_controls;
    TConnectForm* m_connectForm = nullptr;
    TListConnectForm* m_listConnectForm = nullptr;
    QPointer<THeardStationsForm> m_heardStationsForm;
};
