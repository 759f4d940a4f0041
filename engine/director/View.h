#pragma once
// The view the director draws into: on desktop a window, on phones the surface the platform
// made. Created by name through the back end's window system.

#include <string>

#include "engine/backends/Backend.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace q2d {

class View : public Ref {
  public:
    // Opens the back end's window with `name` as its title. Never null once a back end is in.
    static RefPtr<View> create(const std::string& name);
    // A view the platform made itself (a phone's surface, a test's preset view).
    static RefPtr<View> adopt(const std::string& name, Size frameSize);

    const std::string& name() const { return name_; }
    Size frameSize() const { return frameSize_; }

    // The attributes of the drawing context the view is created with.
    static void setContextAttributes(const ContextAttributes& attributes);
    static const ContextAttributes& contextAttributes();

  private:
    View(std::string name, Size frameSize) : name_(std::move(name)), frameSize_(frameSize) {}
    std::string name_;
    Size frameSize_;
};

}  // namespace q2d
