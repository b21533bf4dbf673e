#include "SlotGuard.h"

#include "ErrorDisplay.h"
#include "data/DbError.h"

namespace SlotGuard {

bool run(const std::function<void()> &handler, QWidget *parent) noexcept
{
    try {
        handler();
        return true;
    } catch (const DbError &error) {
        ErrorDisplay::show(error.message(), error.detail(), parent);
    } catch (const std::exception &error) {
        ErrorDisplay::show(QStringLiteral("Doslo je do neocekivane greske."), QString::fromUtf8(error.what()), parent);
    } catch (...) {
        ErrorDisplay::show(QStringLiteral("Doslo je do neocekivane greske."), QString(), parent);
    }
    return false;
}

} // namespace SlotGuard
