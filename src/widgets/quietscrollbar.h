// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QScrollBar>

// A scroll bar that is painted again only when it would look different. The receive pane's range
// grows with every received line, but its handle moves a pixel only every few lines; each paint of
// the full-height bar costs more than the text of the frame (the style fills it on helper threads).
// The look is compared once the changes of a turn of the event loop are done, so a range that grows
// before the value follows it does not count as a change.
class TQuietScrollBar final : public QScrollBar
{
    Q_OBJECT

public:
    explicit TQuietScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    // A new size, style or state is painted in full anyway; the next change compares with that.
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Look {
        QRect handle;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    void updateIfChanged();

    Look m_shown;
    bool m_shownValid = false;
    bool m_checkQueued = false;
};
