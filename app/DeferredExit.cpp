/*
 * Puts itself between the engine and the installed platform by taking a copy of the back end,
 * pointing its platform here and installing that copy; destruction reverses the swap. Requests are
 * forwarded to the wrapped platform, except the one to end the process, which records a status and
 * ends the Director's loop.
 */
#include "app/DeferredExit.h"

#include "engine/director/Director.h"

DeferredExit::DeferredExit() {
    if (!q2d::hasBackend() || !q2d::backend().platform) {
        return;
    }
    q2d::Backend wrapped = q2d::backend();
    inner_ = wrapped.platform;
    wrapped.platform = this;
    q2d::installBackend(wrapped);
}

// A back end installed since then, with another platform in front, is left as it is.
DeferredExit::~DeferredExit() {
    if (q2d::hasBackend() && q2d::backend().platform == this) {
        q2d::Backend restored = q2d::backend();
        restored.platform = inner_;
        q2d::installBackend(restored);
    }
}

bool DeferredExit::openURL(const std::string& url) {
    return inner_ && inner_->openURL(url);
}

void DeferredExit::setKeepScreenOn(bool on) {
    if (inner_) {
        inner_->setKeepScreenOn(on);
    }
}

void DeferredExit::log(std::string_view tag, std::string_view line) {
    if (inner_) {
        inner_->log(tag, line);
    }
}

void DeferredExit::reviewPromptInit(const void* configuration) {
    if (inner_) {
        inner_->reviewPromptInit(configuration);
    }
}

void DeferredExit::reviewPromptShow(bool flag) {
    if (inner_) {
        inner_->reviewPromptShow(flag);
    }
}

void DeferredExit::terminateProcess(int status) {
    // Tests whether a status is present, not its value, so a first status of 0 is kept too.
    if (!status_) {
        status_ = status;
    }
    q2d::Director::getInstance().end();
}
