// Windows of the program: single instances created on first use and
// destroyed by unload. See window_platform.h for the whole layer.
#pragma once

#include <QWidget>

#include <vector>

class Timer;

enum class MousePointer { Default, Hourglass };

// Base class of every window. A window class declares its controls as
// members, builds them in its constructor and overrides the handlers it has;
// the load handler runs right after construction, when the window is first
// shown, hidden or loaded.
class Form : public QWidget {
public:
    Form();
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    virtual void Form_Load() {}
    // Raised by unload and by a close request of the title bar, system menu
    // or keyboard; setting Cancel to a non-zero value keeps the window.
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }
    // With key preview on, every key pressed anywhere in the window comes
    // here first (keys reach a window through its native window, so tests
    // send them to windowHandle()); setting KeyCode to 0 keeps the key from
    // the control.
    virtual void Form_KeyDown(int& KeyCode, int Shift)
    {
        (void)KeyCode;
        (void)Shift;
    }

    // While set, the window refuses every close request and unload without
    // raising its unload handler; the window's own leaving commands clear it.
    bool CloseGuard = false;

    // Unload: refused while CloseGuard is set or when the handler cancels;
    // otherwise the window's timers stop, it is hidden, the next use of its
    // class creates a new instance, and this one is destroyed as soon as
    // none of its ticks is running. Returns whether the window went.
    bool unload();
    bool isUnloaded() const { return unloaded_; }

    void setKeyPreview(bool on);
    bool keyPreview() const { return keyPreview_; }

    void setMousePointer(MousePointer pointer);
    MousePointer mousePointer() const { return pointer_; }

    // Kept by the slot of the window's class (loadForm).
    void attachToSlot(Form** slot) { slot_ = slot; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class Timer;
    void addTimer(Timer* timer) { timers_.push_back(timer); }
    void removeTimer(Timer* timer);
    void tickStarted() { ++runningTicks_; }
    void tickEnded();

    Form** slot_ = nullptr;
    std::vector<Timer*> timers_;
    int runningTicks_ = 0;
    bool unloaded_ = false;
    bool keyPreview_ = false;
    QObject* previewFilter_ = nullptr;
    MousePointer pointer_ = MousePointer::Default;
};

// The one instance of each window class lives in its slot while loaded.
template <class T> inline Form* formSlot = nullptr;

// The window if it is loaded, else nullptr.
template <class T> T* loadedForm()
{
    return static_cast<T*>(formSlot<T>);
}

// The window, created and loaded first when it does not exist.
template <class T> T& loadForm()
{
    if (T* existing = loadedForm<T>()) return *existing;
    T* created = new T();
    formSlot<T> = created;
    created->attachToSlot(&formSlot<T>);
    created->Form_Load();
    return *created;
}

// Shows the window modeless and without owner (creating it first).
template <class T> T& showForm()
{
    T& form = loadForm<T>();
    form.show();
    form.raise();
    form.activateWindow();
    return form;
}

// Hides the window, creating it hidden when it does not exist; it keeps its
// state and its timers go on ticking.
template <class T> T& hideForm()
{
    T& form = loadForm<T>();
    form.hide();
    return form;
}

// Unloads the window if it is loaded; true when it is gone afterwards.
template <class T> bool unloadForm()
{
    T* form = loadedForm<T>();
    return !form || form->unload();
}

// Destroys the windows that were unloaded and wait for the event loop to
// delete them; for tests, which run no event loop.
void disposeUnloadedForms();
