/*
 * Converts touch positions into a view's coordinates and gives touches and keys their default
 * handling, which calls the same handler on nextResponder(). An override that calls its base class
 * thus sends the event on up the chain, and one that does not keeps it.
 */
#include "platform/ui/Responder.h"

#include "platform/ui/View.h"

namespace ui {

// location_ is held in window coordinates, so the conversion names nullptr as its source.
gfx::Point Touch::locationInView(const View* view) const {
    return view ? view->convertPointFrom(location_, nullptr) : location_;
}

gfx::Point Touch::previousLocationInView(const View* view) const {
    return view ? view->convertPointFrom(previous_, nullptr) : previous_;
}

void Responder::touchesBegan(const TouchSet& touches, const Event& event) {
    if (Responder* next = nextResponder()) {
        next->touchesBegan(touches, event);
    }
}

void Responder::touchesMoved(const TouchSet& touches, const Event& event) {
    if (Responder* next = nextResponder()) {
        next->touchesMoved(touches, event);
    }
}

void Responder::touchesEnded(const TouchSet& touches, const Event& event) {
    if (Responder* next = nextResponder()) {
        next->touchesEnded(touches, event);
    }
}

void Responder::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (Responder* next = nextResponder()) {
        next->touchesCancelled(touches, event);
    }
}

bool Responder::keyDown(const KeyEvent& event) {
    Responder* next = nextResponder();
    // Past the last responder the answer is false, which tells the sender that nobody took the
    // key.
    return next ? next->keyDown(event) : false;
}

bool Responder::keyUp(const KeyEvent& event) {
    Responder* next = nextResponder();
    return next ? next->keyUp(event) : false;
}

}  // namespace ui
