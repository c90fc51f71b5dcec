// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>

// Every value of the settings file Varnek.ini. Text values are bytes as the file holds them
// (Latin-1, one character per byte); they go to the PTC and into widgets unchanged.
struct Settings
{
    QByteArray ProgramDir; // the working directory at start-up, always ending in '/'

    // [Port]
    QByteArray Portnumber;
    qint32 BaudRate = 0;

    // [Program]
    QByteArray Editor;
    quint8 WrapLineLength = 0;
    quint8 MaxLineLength = 0;
    QByteArray Hints; // at most 3 characters; exactly "On" shows tool tips
    qint32 MaxLengthRecvBuffer = 0;
    quint16 TransmitscreenHeight = 0;
    bool MessagesOnScreen = false;
    bool MaildropOn = false;
    bool MaxScreen = false;
    bool LogBookOn = false;
    QByteArray IdString;
    // Every byte of the line also goes to Varnek.rec in the station folder.
    bool LineRecordOn = false;

    // [PtcParameters]
    QByteArray MyCall;
    QByteArray SelCall;
    bool LeavePtcActive = false;
    // The PTC is driven in its CRC host mode after the start-up, not in its terminal mode.
    bool HostMode = false;
    // The host-mode channel of PACTOR (the start-up's "PTC" command), 1 to 31.
    int HostModeChannel = 4;
    // The PTC's port that packet contacts of host mode go out on (2: its VHF/UHF port).
    int PacketPort = 2;

    // [LogBook]
    bool TimesInUTC = false; // the entry form takes date and time in UTC

    // [Text]: operator messages, read only; a missing key reads "ERROR"
    QByteArray NotAllowedtext;
    QByteArray Warningtext;
    QByteArray Callingtext;
    QByteArray Transmitbartext;
    QByteArray Maildroptext;
    QByteArray TransmitText;
    QByteArray MailboxWritingText;
    QByteArray FileNotFoundText;
    QByteArray FileReadingText;
    QByteArray DeleteText;
    QByteArray AppendText;
    QByteArray CloseLogFileText;
    QByteArray OpenLogText;
    QByteArray CloseText;
    QByteArray MaxlengthText;
    QByteArray BetweenText;
    QByteArray YourcallText;
    QByteArray YourSelCallText;
    QByteArray NotForZ80Text;
    QByteArray NoChangeText;
    QByteArray GiveHisCallText;
    QByteArray BaudrateText;

    // Slots 1 to 32 live at index 1..32; index 0 is unused.
    static constexpr int CommandSlots = 32;
    std::array<QByteArray, CommandSlots + 1> StartupCommands;
    std::array<QByteArray, CommandSlots + 1> ShutDownCommands;

    // Our own section [Rig]: hamlib's model number (0: no rig, nothing is opened), the device (a
    // serial device, or host:port of a rigctld for hamlib's network model 2) and the CAT speed (0:
    // the model's own).
    qint32 RigModel = 0;
    QByteArray RigDevice = QByteArrayLiteral("127.0.0.1:4532");
    qint32 RigSpeed = 0;

    // Our own section [Window]: the main window's place at the last close, its frame's top left
    // corner and its inside size in the screen's coordinates, and the screen's name. Empty until a
    // close stored it.
    QRect WindowRect;
    QByteArray WindowScreen;
};

// The process-wide settings record.
Settings& settings();

// Back to the state before start-up: empty settings (tests start here).
void ResetGlobalState();
