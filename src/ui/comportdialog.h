// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>


class LinkControl;
struct Settings;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTimer;
class TVkSpeedButton;

// The port dialog: which serial port, device and speed the link uses. Beside the COM items and the
// speeds it lists the serial devices present (refreshed while it is open) and takes any path; a
// field of its own takes a PTC on the network (tcp://host:port, rfc2217://host:port). A change
// takes effect at once through portChanged.
class TComBaudConfig final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ClientWidth = 548;
    static constexpr int ClientHeight = 214;
    // The device group right of the two radio groups; it grows with the longest entry.
    static constexpr int DeviceGroupLeft = 308;
    static constexpr int DeviceGroupWidth = 232;

    // The choice is the link's: it shows the port in effect and takes the new one.
    TComBaudConfig(LinkControl& link, const Settings& settings, QWidget* parent = nullptr);

    // Reads the settings once more and preselects the port and speed they name; runs once, at
    // creation, so the groups afterwards show the last choice made in them.
    void FormCreate();
    void PoortOkKnopClick();
    void PoortCancelknopClick();

    // Reads the devices present again; keeps the entry chosen when it is still there.
    void RefreshPortList();
    // The folder that holds dev/ and sys/ for the list: "/" but for tests.
    QString PortRoot = QStringLiteral("/");

    QGroupBox* Poorten = nullptr;
    QGroupBox* Baudrates = nullptr;
    QButtonGroup* PoortItems = nullptr;
    QButtonGroup* BaudItems = nullptr;
    TVkSpeedButton* PoortOkKnop = nullptr;
    TVkSpeedButton* PoortCancelKnop = nullptr;
    QGroupBox* Apparaten = nullptr;
    QListWidget* PoortLijst = nullptr;
    QLineEdit* PoortPad = nullptr;
    // A network address; while it holds one it is the port, whatever else is chosen.
    QLineEdit* NetwerkAdres = nullptr;

    // The dialog has no close box; Esc leaves it as "Cancel" does, so the receive side runs again.
    void reject() override;

signals:
    // Pause and restart the receive side while the choice is made.
    void stopTimers();
    void startTimers();
    // After OK when the device, the port name or the speed changed: the port is to be reopened.
    void portChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowDeviceOf(const QByteArray& portName);
    void ShowPort(const QByteArray& portName);
    void DeviceChosen();
    void FitDeviceList();

    LinkControl& m_link;
    const Settings& m_settings;
    QTimer* m_refresh = nullptr;
    // The path field holds a device the operator picked or typed, not just the one in effect.
    bool m_deviceChosen = false;
};
