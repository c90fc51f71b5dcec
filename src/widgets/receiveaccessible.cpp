// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/receiveaccessible.h"

#include "widgets/vkrichedit.h"

#include <QAccessibleWidget>

namespace {

// Presents the receive pane to assistive technology as read-only text. The factory makes an
// interface for each pane it is asked about; the interface keeps no text or selection of its own
// and asks the pane on every call. Offsets from the caller pass through clamp() before they reach
// the pane.
class ReceivePaneInterface final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ReceivePaneInterface(TVkRichEdit* pane) : QAccessibleWidget(pane, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The text interface is a second base class at another address within the object, so the
        // pointer must be converted before it becomes a void pointer.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Qualifies the editable-text role given in the constructor.
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return pane()->toPlainText();
        return QAccessibleWidget::text(t);
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // The pane has at most one selection, number 0; for anything else the empty range set
        // above stands.
        if (selectionIndex != 0 || !pane()->hasSelection())
            return;
        const auto [from, to] = pane()->selectionRange();
        *startOffset = from;
        *endOffset = to;
    }
    int selectionCount() const override { return pane()->hasSelection() ? 1 : 0; }
    // Goes to selection 0, the only one the pane can have.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            pane()->clearSelection();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            pane()->setSelection(clamp(startOffset), clamp(endOffset));
    }
    int cursorPosition() const override { return pane()->caretPosition(); }
    void setCursorPosition(int position) override { pane()->setCaretPosition(clamp(position)); }
    QString text(int startOffset, int endOffset) const override
    {
        const int from = clamp(startOffset);
        // Both ends are clamped before the length is taken: 8 to 50 in a text of ten characters
        // reads two characters from 8.
        return pane()->toPlainText().mid(from, clamp(endOffset) - from);
    }
    int characterCount() const override { return pane()->textLength(); }
    QRect characterRect(int offset) const override
    {
        const QRect caret = pane()->caretRect(clamp(offset));
        // The caret rectangle is in viewport coordinates, while accessibility clients expect
        // screen coordinates; offsetAtPoint converts the other way.
        const QPoint topLeft = pane()->viewport()->mapToGlobal(caret.topLeft());
        return QRect(topLeft, caret.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return pane()->positionAt(pane()->viewport()->mapFromGlobal(point));
    }
    // Works by moving the caret to the start of the substring; the end index is not used.
    void scrollToSubstring(int startIndex, int) override { pane()->setCaretPosition(clamp(startIndex)); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = clamp(offset);
        return QString();
    }

private:
    // The unchecked cast relies on the factory having tested the type with qobject_cast.
    TVkRichEdit* pane() const { return static_cast<TVkRichEdit*>(widget()); }
    // The text length itself is allowed: it is the position behind the last character.
    int clamp(int offset) const { return qBound(0, offset, pane()->textLength()); }
};

} // namespace

namespace ReceiveAccessible {

QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (auto* pane = qobject_cast<TVkRichEdit*>(object))
        return new ReceivePaneInterface(pane);
    // Null lets the framework go on to its other factories.
    return nullptr;
}

void install()
{
    // A static local is initialised once, so repeated calls register the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ReceiveAccessible
