#pragma once
// A pointer to a widget, kept outside the widget tree (a panel's gauge, a label the game writes
// each frame), that turns null when the widget is destroyed, whatever destroys it: its owner's
// code, the deletion queue, or a script that empties the widget's parent. Read it as a plain
// pointer and test it for null before use.
namespace gui {

class Widget;

// The untyped part: a link in the list of watches each widget keeps (Widget.cpp).
class WidgetWatch {
public:
    WidgetWatch(const WidgetWatch&) = delete;
    WidgetWatch& operator=(const WidgetWatch&) = delete;

protected:
    WidgetWatch() = default;
    ~WidgetWatch() { watch(nullptr); }
    // Follows another widget (null: none).
    void watch(Widget* widget);
    Widget* watched = nullptr;

private:
    friend class Widget;
    WidgetWatch* previous = nullptr;
    WidgetWatch* next = nullptr;
};

template <class T>
class WidgetRef : private WidgetWatch {
public:
    WidgetRef() = default;
    WidgetRef(T* widget) { watch(widget); }
    WidgetRef(const WidgetRef& other) : WidgetWatch() { watch(other.watched); }
    ~WidgetRef() = default;
    WidgetRef& operator=(const WidgetRef& other) {
        watch(other.watched);
        return *this;
    }
    WidgetRef& operator=(T* widget) {
        watch(widget);
        return *this;
    }

    T* get() const { return static_cast<T*>(watched); }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
};

} // namespace gui
