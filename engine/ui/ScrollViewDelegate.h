#pragma once

namespace engine {

class ScrollView;

/// Told when a ScrollView moves its content. Both hooks run on the main thread, after the
/// move has taken effect; they may read the view but must not destroy it.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    /// The content offset changed (a drag, a glide after one, or setContentOffset).
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    /// The zoom scale changed. Our scroll views do not zoom, so this is never called; it
    /// is here for delegates written for views that do.
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

}  // namespace engine
