#pragma once
// Answers a modal dialog that the window opens while a test is inside one of
// its clicks: the click does not return until the dialog closes, so the
// answer comes from a timer that runs in the dialog's own event loop.

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

// Waits for the next modal dialog of type T and hands it to the action once;
// the action must close it. Polls the active modal widget, so it answers
// only a dialog of its type and leaves any other to its own responder.
template <class T>
class TModalResponder : public QObject {
public:
    explicit TModalResponder(std::function<void(T*)> action) : Action_(std::move(action))
    {
        Timer_.setInterval(10);
        connect(&Timer_, &QTimer::timeout, this, [this] {
            if (T* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
                Timer_.stop();
                ++Answered_;
                Action_(dialog);
            }
        });
        Timer_.start();
    }

    // How many dialogs it answered: 0 or 1.
    int Answered() const { return Answered_; }

private:
    std::function<void(T*)> Action_;
    QTimer Timer_;
    int Answered_ = 0;
};
