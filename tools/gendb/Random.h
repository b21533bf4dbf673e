#pragma once
#include <cstdint>
#include <random>
#include <span>

// The generator's one source of chance. The engine's output is fixed by the
// standard, while the library's distributions are not, so values are drawn
// with plain arithmetic here: the same seed gives the same office everywhere.
class GenDbRandom
{
public:
    explicit GenDbRandom(std::uint32_t seed) : m_engine(seed) {}

    // A whole number from lo to hi, both included.
    int between(int lo, int hi) { return lo + int(m_engine() % std::uint32_t(hi - lo + 1)); }

    bool percent(int chance) { return between(0, 99) < chance; }

    template <typename T>
    const T &pick(std::span<const T> items)
    {
        return items[std::size_t(between(0, int(items.size()) - 1))];
    }

    template <typename T>
    void shuffle(std::span<T> items)
    {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[std::size_t(between(0, int(i) - 1))]);
    }

private:
    std::mt19937 m_engine;
};
