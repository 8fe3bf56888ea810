// The window platform layer: what the windows of the program expect of their
// platform, on Qt Widgets. One user-interface thread; handlers run one at a
// time, each to its end; what waits for the line waits on the link thread
// (core/link_service.h), never in a handler.
//
// A window is a class derived from Form, named as the system names it, with
// its controls as members and its handlers as methods named control_event:
//
//     class Met1 : public Form {
//     public:
//         Met1();                                  // builds the controls
//         Timer Timer1{this, 500, [this] { Timer1_Timer(); }};
//         void Form_Load() override;               // optional handlers
//         void Form_Unload(int& Cancel) override;
//         void Timer1_Timer();
//     };
//
// Single instances (form.h): loadForm<T>(), showForm<T>() and hideForm<T>()
// create the window on first use and run its Form_Load first; show is
// modeless without owner, hide keeps the window, its state and its timers.
// loadedForm<T>() is the window or nullptr. unloadForm<T>() or form.unload()
// raise Form_Unload with its cancel flag, as does the title-bar close;
// Form::CloseGuard refuses both while set. An unloaded window's timers stop
// at once, the next use of its class creates a new one, and the old instance
// is deleted by the event loop once none of its ticks runs (tests call
// disposeUnloadedForms()). Form::setKeyPreview(true) sends every key of the
// window to Form_KeyDown(KeyCode, Shift) before its controls (key codes in
// keys.h). Form::setMousePointer sets the hourglass or the default pointer.
//
// Timers (timer.h): Interval and Enabled; ticks come while both are set,
// also while the window is hidden. A tick never starts while the previous
// tick of the same timer is still running (dropped, not queued), so a tick
// that runs an event loop cannot nest into itself. Tests drive a tick with
// form.Timer1.fire() instead of waiting for it.
//
// Events (events.h): endProgram() ends the process at once without
// unloading.
//
// Controls (controls.h, control_array.h, twips.h): standard Qt widgets built
// with addControl<W>(parent, {Left, Top, Width, Height} in twips, caption);
// button clicks and list choices come from the widgets' own signals;
// onGotFocus, onLostFocus, onKeyPress (KeyAscii, Enter = 13), onKeyDown and
// onDblClick add the other events; ControlArray<W> names controls by index
// (T_3RW(2)); ComboBox is the editable drop-down list read by its text;
// OptionButton the option button; setCaption/caption and setBackColor/
// backColor/setForeColor/foreColor the common properties; placeTwips,
// setClientSizeTwips (a window keeps that size) and centerOnScreen the
// geometry at 15 twips a pixel; pressOnEscape the window's cancel button,
// pressed by an Esc that no control took (an open list's popup or an open
// cell editor takes its own).
#pragma once

#include "platform/control_array.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/timer.h"
#include "platform/twips.h"
