#include "platform/form.h"

#include "platform/keys.h"
#include "platform/palette_style.h"
#include "platform/timer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>

namespace {

// Installed on the native window of a form with key preview: every key of
// the window arrives there once, before the window hands it to the control
// that has the focus.
class KeyPreviewFilter : public QObject {
public:
    explicit KeyPreviewFilter(Form* form) : QObject(form), form_(form) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !form_->keyPreview()) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        int code = keyCodeOf(key);
        if (code == 0) return false;
        // While a list is popped open, Esc is the list's: it closes the list.
        if (code == kKeyEsc && QApplication::activePopupWidget()) return false;
        form_->Form_KeyDown(code, shiftStateOf(key));
        return code == 0;
    }

private:
    Form* form_;
};

} // namespace

Form::Form() : QWidget(nullptr)
{
    useSharedPaletteStyle();
}

Form::~Form()
{
    if (slot_ && *slot_ == this) *slot_ = nullptr;
    for (Timer* timer : timers_)
        timer->owner_ = nullptr;
}

bool Form::unload()
{
    if (unloaded_) return true;
    if (CloseGuard) return false;
    int cancel = 0;
    Form_Unload(cancel);
    if (cancel) return false;
    unloaded_ = true;
    for (Timer* timer : timers_)
        timer->setEnabled(false);
    hide();
    if (slot_ && *slot_ == this) *slot_ = nullptr;
    if (runningTicks_ == 0) deleteLater();
    return true;
}

void Form::tickEnded()
{
    if (--runningTicks_ == 0 && unloaded_) deleteLater();
}

void Form::removeTimer(Timer* timer)
{
    timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

void Form::closeEvent(QCloseEvent* event)
{
    // The window decides itself whether it goes; Qt only hears the answer.
    event->ignore();
    unload();
}

void Form::setKeyPreview(bool on)
{
    keyPreview_ = on;
    if (on && !previewFilter_) {
        previewFilter_ = new KeyPreviewFilter(this);
        create(); // the native window, also for a window not yet shown
        windowHandle()->installEventFilter(previewFilter_);
    }
}

void Form::setMousePointer(MousePointer pointer)
{
    pointer_ = pointer;
    if (pointer == MousePointer::Hourglass)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void disposeUnloadedForms()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
