/*
 * Adds event-style helpers to Qt widgets: an editable list box, caption and colour access that
 * picks the right Qt property for each widget class, per-control focus, key and double-click
 * handler lists, and an Esc key that clicks a chosen button. The handlers of a control live in one
 * ControlEvents filter, created on the first registration and owned by the control. A key handler
 * that sets its code to 0 keeps the key from the control.
 */
#include "platform/controls.h"

#include "platform/keys.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <vector>

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    // Typed text never becomes a new entry, and with no completer it is not completed from the
    // list either.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
}

void ComboBox::setListIndex(int index)
{
    setCurrentIndex(index);
}

void ComboBox::setText(const QString& text)
{
    setEditText(text);
}

// Any widget that is none of the listed kinds gets the text as its window title.
void setCaption(QWidget* control, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(control))
        box->setTitle(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* list = qobject_cast<QComboBox*>(control))
        list->setEditText(text);
    else
        control->setWindowTitle(text);
}

QString caption(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(control)) return box->title();
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    // For an editable list this is the edit text, which may match no entry.
    if (auto* list = qobject_cast<const QComboBox*>(control)) return list->currentText();
    return control->windowTitle();
}

namespace {

void setRoleColor(QWidget* control, QPalette::ColorRole role, const QColor& color)
{
    // Returns early when the colour is already set, so unchanged refreshes never replace the
    // palette.
    if (control->palette().color(role) == color) return;
    QPalette palette = control->palette();
    palette.setColor(role, color);
    control->setPalette(palette);
}

// The handlers of one control, kept by a filter object that the control owns.
class ControlEvents : public QObject {
public:
    // Reuses the filter found among the control's children, so every handler of one control shares
    // a single filter; a new one is parented to the control and is deleted with it.
    static ControlEvents& of(QWidget* control)
    {
        for (QObject* child : control->children())
            if (auto* events = dynamic_cast<ControlEvents*>(child)) return *events;
        auto* events = new ControlEvents(control);
        control->installEventFilter(events);
        return *events;
    }

    std::vector<std::function<void()>> gotFocus, lostFocus, dblClick;
    std::vector<std::function<void(int&)>> keyPress;
    std::vector<std::function<void(int&, int)>> keyDown;

protected:
    // Only a kept key returns true; focus changes, double clicks and untaken keys still reach the
    // control.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Focus lost or regained with the whole window is no change of
            // focus between the window's controls.
            if (isWindowFocusChange(static_cast<QFocusEvent&>(*event))) return false;
            runAll(event->type() == QEvent::FocusIn ? gotFocus : lostFocus);
            return false;
        case QEvent::MouseButtonDblClick:
            runAll(dblClick);
            return false;
        case QEvent::KeyPress:
            return runKeyHandlers(static_cast<QKeyEvent&>(*event));
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    static bool isWindowFocusChange(const QFocusEvent& event)
    {
        // Window activation and popups open or closed move focus without the user moving between
        // the window's controls.
        return event.reason() == Qt::ActiveWindowFocusReason ||
               event.reason() == Qt::PopupFocusReason;
    }

    static void runAll(const std::vector<std::function<void()>>& handlers)
    {
        for (const auto& handler : handlers)
            handler();
    }

    // Key down first, then key press; true when a handler kept the key.
    bool runKeyHandlers(const QKeyEvent& event)
    {
        // Every key-down handler runs, each seeing the code as earlier ones left it; if any set it
        // to 0, the key is consumed and the key-press handlers never run.
        if (int code = keyCodeOf(event); code != 0 && !keyDown.empty()) {
            for (const auto& handler : keyDown)
                handler(code, shiftStateOf(event));
            if (code == 0) return true;
        }
        // Same rule for characters: a handler that sets KeyAscii to 0 keeps the character from the
        // line edit or list.
        if (int ascii = characterCodeOf(event); ascii != 0 && !keyPress.empty()) {
            for (const auto& handler : keyPress)
                handler(ascii);
            if (ascii == 0) return true;
        }
        return false;
    }
};

} // namespace

void setValueLook(QLabel* label)
{
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
}

void setBackColor(QWidget* control, const QColor& color)
{
    // Without auto-fill, a widget such as a label does not paint its background role, so the
    // colour would not show.
    control->setAutoFillBackground(true);
    setRoleColor(control, control->backgroundRole(), color);
}

QColor backColor(const QWidget* control)
{
    return control->palette().color(control->backgroundRole());
}

void setForeColor(QWidget* control, const QColor& color)
{
    setRoleColor(control, control->foregroundRole(), color);
}

QColor foreColor(const QWidget* control)
{
    return control->palette().color(control->foregroundRole());
}

void onGotFocus(QWidget* control, std::function<void()> handler)
{
    ControlEvents::of(control).gotFocus.push_back(std::move(handler));
}

void onLostFocus(QWidget* control, std::function<void()> handler)
{
    ControlEvents::of(control).lostFocus.push_back(std::move(handler));
}

void onKeyPress(QWidget* control, std::function<void(int& KeyAscii)> handler)
{
    ControlEvents::of(control).keyPress.push_back(std::move(handler));
}

void onKeyDown(QWidget* control, std::function<void(int& KeyCode, int Shift)> handler)
{
    ControlEvents::of(control).keyDown.push_back(std::move(handler));
}

void onDblClick(QWidget* control, std::function<void()> handler)
{
    ControlEvents::of(control).dblClick.push_back(std::move(handler));
}

namespace {

// Sits on the window itself, so it sees only an Esc that came up from the
// focused control untaken, or that the window got with no control focused.
// An open list's popup is a window of its own and keeps its Esc (a window
// shortcut would fire on the same key once the popup had closed).
class EscapeButton : public QObject {
public:
    // Parented to the window, so it is deleted with the window.
    EscapeButton(QWidget* window, QPushButton* button) : QObject(window), button_(button) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        if (!isEscKey(static_cast<const QKeyEvent&>(*event))) return false;
        // The key is taken after the click, so no other filter or widget gets this Esc.
        button_->click();
        return true;
    }

private:
    QPushButton* button_;
};

} // namespace

void pressOnEscape(QWidget* window, QPushButton* button)
{
    window->installEventFilter(new EscapeButton(window, button));
}
