/*
 * Runs a handler and turns any exception it throws into the error box, returning whether the
 * handler finished. Being noexcept, nothing escapes into Qt's event loop.
 */
#include "SlotGuard.h"

#include "DijalogUnit.h"
#include "data/DbError.h"

namespace SlotGuard {

bool run(const std::function<void()> &handler, QWidget *parent) noexcept
{
    try {
        handler();
        return true;
    } catch (const DbError &error) {
        Dijalog::Greska(error.message(), error.detail(), parent);
    } catch (const std::exception &error) {
        Dijalog::Greska(QStringLiteral("Doslo je do neocekivane greske."), QString::fromUtf8(error.what()), parent);
    } catch (...) {
        Dijalog::Greska(QStringLiteral("Doslo je do neocekivane greske."), QString(), parent);
    }
    return false;
}

} // namespace SlotGuard
