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
    WidgetRef(T* widget) : typed(widget) { watch(widget); }
    WidgetRef(const WidgetRef& other) : WidgetWatch(), typed(other.get()) { watch(other.watched); }
    // A pointer kept to a widget of a derived kind, kept as its base kind.
    template <class U>
    WidgetRef(const WidgetRef<U>& other) : WidgetRef(other.get()) {}
    ~WidgetRef() = default;
    WidgetRef& operator=(const WidgetRef& other) {
        typed = other.get();
        watch(other.watched);
        return *this;
    }
    WidgetRef& operator=(T* widget) {
        typed = widget;
        watch(widget);
        return *this;
    }

    // Reading needs no complete T: the typed pointer is kept beside the watched one.
    T* get() const { return watched ? typed : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }

private:
    T* typed = nullptr;
};

} // namespace gui
