#pragma once
#include <functional>
#include <type_traits>
#include <utility>

class QWidget;

// Event handlers run through here, so that no exception ever crosses Qt's
// event loop: a database error (or any other) that a handler does not deal
// with itself stops that handler and is shown in the error box (Dijalog::Greska).
namespace SlotGuard {

// Runs `handler`; returns false when it stopped on an error (already shown,
// over `parent` when one is given).
bool run(const std::function<void()> &handler, QWidget *parent = nullptr) noexcept;

} // namespace SlotGuard

// Wraps a handler for connect(); it takes all of the signal's arguments or none:
//     connect(button, &QToolButton::clicked, this, guarded([this] { Save(); }));
template <typename Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto &&...args) {
        SlotGuard::run([&] {
            if constexpr (std::is_invocable_v<const Handler &, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        });
    };
}

// The same for a member function of `receiver` that takes no arguments.
template <typename Receiver>
auto guarded(Receiver *receiver, void (Receiver::*handler)())
{
    return [receiver, handler] { SlotGuard::run([&] { (receiver->*handler)(); }); };
}
