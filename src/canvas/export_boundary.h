// The one error boundary every export runs its body in.
//
// The platform's calls throw nothing: each ends an exception inside it as
// its own failure value. What guarded() stands guard over is the library's
// own code, whose containers can throw std::bad_alloc; no exception may
// unwind into a script host. guarded() ends the export as its silent failure
// instead, with `failure` as the result of an export that has one. Whatever the body had made is released on the way out by the guards
// holding it (canvas/tool_selection.h and the like), so nothing leaks and
// the canvas keeps its bitmap and its own pen and brush.
#pragma once

#include <exception>
#include <utility>

namespace vartelix {

// Runs `release` when the scope ends, however it ends.
template <class Release>
class AtExit {
public:
    explicit AtExit(Release release) : release_(std::move(release)) {}
    AtExit(const AtExit &) = delete;
    AtExit &operator=(const AtExit &) = delete;
    ~AtExit() { release_(); }

private:
    Release release_;
};

// Runs `undo` only when the scope is left by an exception: what a call had
// made before the failing step goes again.
template <class Undo>
class UndoOnFailure {
public:
    explicit UndoOnFailure(Undo undo) : undo_(std::move(undo)) {}
    UndoOnFailure(const UndoOnFailure &) = delete;
    UndoOnFailure &operator=(const UndoOnFailure &) = delete;
    ~UndoOnFailure() {
        if (std::uncaught_exceptions() > exceptions_) undo_();
    }

private:
    Undo undo_;
    int exceptions_ = std::uncaught_exceptions();
};


template <class Body>
void guarded(Body &&body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

template <class Result, class Body>
Result guarded(Result failure, Body &&body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

}  // namespace vartelix
