// The controls' properties and events as the windows use them, on standard
// Qt widgets (so accessibility tools see every caption and entry).
#pragma once

#include "platform/twips.h"

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include <functional>

// A drop-down list with an edit field: entries added in order, an entry
// chosen by its position, the current text readable and typeable. A typed
// text is neither completed nor added to the entries.
class ComboBox : public QComboBox {
public:
    explicit ComboBox(QWidget* parent = nullptr);

    void AddItem(const QString& entry) { addItem(entry); }
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }
    // The text becomes that of entry `index`.
    void setListIndex(int index);
    QString Text() const { return currentText(); }
    void setText(const QString& text);
};

// An option button; the buttons with the same parent exclude one another.
class OptionButton : public QRadioButton {
public:
    explicit OptionButton(QWidget* parent = nullptr) : QRadioButton(parent) {}
    bool Value() const { return isChecked(); }
    void setValue(bool on) { setChecked(on); }
};

// Caption or text of labels, buttons, group boxes, text boxes and lists.
void setCaption(QWidget* control, const QString& text);
QString caption(const QWidget* control);

// The look of every value label: a sunken panel, its text centred.
void setValueLook(QLabel* label);

// Back and fore colour of any control; setting the colour it already has
// costs nothing.
void setBackColor(QWidget* control, const QColor& color);
QColor backColor(const QWidget* control);
void setForeColor(QWidget* control, const QColor& color);
QColor foreColor(const QWidget* control);

// A new control of type W in `parent`, placed in twips, with its caption.
template <class W> W* addControl(QWidget* parent, const TwipsRect& rect, const QString& text = {})
{
    auto* control = new W(parent);
    placeTwips(control, rect);
    if (!text.isEmpty()) setCaption(control, text);
    return control;
}

// Events of a control beyond the signals of its widget (clicked, activated,
// textChanged). Each call adds a handler; a handler that sets its code to 0
// keeps the key from the control.
void onGotFocus(QWidget* control, std::function<void()> handler);
void onLostFocus(QWidget* control, std::function<void()> handler);
void onKeyPress(QWidget* control, std::function<void(int& KeyAscii)> handler);
void onKeyDown(QWidget* control, std::function<void(int& KeyCode, int Shift)> handler);
void onDblClick(QWidget* control, std::function<void()> handler);

// Esc anywhere in `window` presses `button`, as a button marked as the
// window's cancel button is pressed (its caption names the key). An Esc that
// a control takes stays the control's: an open list's popup closes, an open
// cell editor cancels its edit (openCellEditor), and the button is not
// pressed.
void pressOnEscape(QWidget* window, QPushButton* button);
