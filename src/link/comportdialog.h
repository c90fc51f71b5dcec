#pragma once

#include <QDialog>

#include <functional>

class QButtonGroup;
class QGroupBox;
class QRadioButton;
class TVkSpeedButton;

// The port dialog: which serial port and speed the next start uses.
class TComBaudConfig final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ClientWidth = 240;
    static constexpr int ClientHeight = 214;

    explicit TComBaudConfig(QWidget* parent = nullptr);

    // Reads the settings once more and preselects the port and speed they name; runs once, at
    // creation, so the groups afterwards show the last choice made in them.
    void FormCreate();
    void PoortOkKnopClick();
    void PoortCancelknopClick();

    // Set by the main window: pause and restart the receive side.
    std::function<void()> onStopTimers;
    std::function<void()> onStartTimers;

    QGroupBox* Poorten = nullptr;
    QGroupBox* Baudrates = nullptr;
    QButtonGroup* PoortItems = nullptr;
    QButtonGroup* BaudItems = nullptr;
    TVkSpeedButton* PoortOkKnop = nullptr;
    TVkSpeedButton* PoortCancelKnop = nullptr;

    // The dialog has no close box; Esc leaves it as "Cancel" does, so the receive side runs again.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};
