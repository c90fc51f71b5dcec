// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/layoutmath.h"

#include <QObject>

class QEvent;
class QLabel;
class QMainWindow;
class QTabWidget;
class TKeyCatcher;
class TTransmitWindow;
class TVkRichEdit;
struct GeneralButtons;
struct ModeButtons;
struct StatusPanes;
struct Settings;

// Where the main window's parts lie: laid out from the window's size, the tab control's font and the
// stored split ratio; the transmit bar dragged as the splitter between the panes; the window's place
// on the screen. It owns the split and the drag's state; what a new layout means for receiving is
// the window's, told by laidOut().
class WindowLayout final : public QObject
{
    Q_OBJECT

public:
    // The widgets it places; they live as long as the window, which is their parent.
    struct Widgets
    {
        QMainWindow* window;
        QTabWidget* pageControl;
        const ModeButtons* modeButtons;
        const GeneralButtons* generalButtons;
        QLabel* receivebar;
        QLabel* versie;
        QLabel* ptcTekst;
        TVkRichEdit* receiveWindow;
        TKeyCatcher* tempMemo;
        QLabel* transmitbalk;
        TTransmitWindow* transmitWindow;
        const StatusPanes* statusPanes;
    };

    // The settings keep the split's ratio, the window's place and whether the mailbox holds the bar.
    WindowLayout(const Widgets& widgets, Settings& settings, QObject* parent);

    // Every part placed for the window's present size; then laidOut().
    void FormResize();
    // The status bar's panes again, for the rig pane shown or hidden; nothing else moves, and no
    // layout is reported.
    void PlaceStatusPanes();
    // The split where the stored ratio puts it, before the first layout.
    void ResetSplit();
    void MaakKnopBreedte();
    void MaakTabBalkHoogte();

    // The window within the screen's available area, where it was at the last close if that
    // screen is still there, and maximised if it was; and its place kept in the settings at close.
    void PlaceWindowAtStart();
    void RememberWindowPlacement();

    // The transmit bar as the splitter; the release stores the new ratio and lays out again.
    void TransmitBalkMouseDown();
    void TransmitbalkMouseMove(int y);
    void TransmitbalkMouseUp();

    // The PTC was set back to its start: the next layout counts as the first again.
    void ForgetFirstLayout() { m_firstLayoutDone = false; }

    int splitTop() const { return m_splitTop; }
    bool splitDragging() const { return m_splitDragging; }
    bool splitTooHigh() const { return m_splitTooHigh; }
    bool splitTooLow() const { return m_splitTooLow; }
    bool firstLayoutDone() const { return m_firstLayoutDone; }

signals:
    // A layout begins; the transmit bar takes back its own caption first.
    void aboutToLayOut();
    // Every part is placed; first is true for the first layout since the start or the PTC's reset.
    void laidOut(bool first);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LayoutMath::Layout ComputeLayout() const;
    void SetEditRect();

    Widgets m_w;
    Settings& m_settings;
    int m_splitTop = 0;
    bool m_splitDragging = false;
    bool m_splitTooHigh = false;
    bool m_splitTooLow = false;
    bool m_firstLayoutDone = false;
};
