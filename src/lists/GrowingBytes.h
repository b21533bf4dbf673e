#pragma once
#include <QByteArrayView>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

// Bytes appended at the end, grown with realloc: once a buffer is large, the
// C library moves its pages instead of copying them (mremap on Linux), so a
// list's texts of many megabytes are not copied at every doubling, and
// memory written once is not touched again. Emptying keeps the memory.
class GrowingBytes
{
public:
    GrowingBytes() = default;
    ~GrowingBytes() { std::free(m_data); }
    GrowingBytes(GrowingBytes &&other) noexcept { swap(other); }
    GrowingBytes &operator=(GrowingBytes &&other) noexcept
    {
        swap(other);
        return *this;
    }
    GrowingBytes(const GrowingBytes &) = delete;
    GrowingBytes &operator=(const GrowingBytes &) = delete;

    void append(QByteArrayView bytes)
    {
        const size_t n = size_t(bytes.size());
        if (m_size + n > m_capacity)
            grow(m_size + n);
        if (n > 0)
            std::memcpy(m_data + m_size, bytes.data(), n);
        m_size += n;
    }
    void append(char c)
    {
        if (m_size == m_capacity)
            grow(m_size + 1);
        m_data[m_size++] = c;
    }
    void clear() { m_size = 0; }
    size_t size() const { return m_size; }
    // The bytes from `begin` to `end`; an empty range is an empty, not a null, view.
    QByteArrayView view(size_t begin, size_t end) const
    {
        return QByteArrayView(m_data ? m_data + begin : "", qsizetype(end - begin));
    }

private:
    void grow(size_t needed)
    {
        size_t capacity = m_capacity < 4096 ? 4096 : m_capacity * 2;
        while (capacity < needed)
            capacity *= 2;
        void *grown = std::realloc(m_data, capacity);
        if (!grown)
            throw std::bad_alloc();
        m_data = static_cast<char *>(grown);
        m_capacity = capacity;
    }
    void swap(GrowingBytes &other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }

    char *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};
