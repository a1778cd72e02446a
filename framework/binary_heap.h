#pragma once

#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Vorn {

// An element that a binary heap orders by score and tells of its slot.
class IBinaryHeapElement {
public:
    virtual ~IBinaryHeapElement() = default;
    virtual float sortScore() const = 0;
    virtual void heapIndex(int index) = 0;
};

enum class eBinaryHeapSortMode { kMin = 0, kMax = 1 };

// A binary heap owning its elements, in a 1-based array (slot 0 unused) that grows by the
// growth factor and never shrinks. Equal scores keep no particular order.
template <class T>
class BinaryHeap {
public:
    BinaryHeap(int minSize, eBinaryHeapSortMode sortMode)
        : m_Array(static_cast<std::size_t>(minSize < 2 ? 2 : minSize)), m_SortMode(sortMode) {}

    // Throws std::invalid_argument for a null element.
    void Insert(std::unique_ptr<T> element) {
        if (!element) {
            throw std::invalid_argument("BinaryHeap Not Support Insert Null Object");
        }
        ++m_LastChildIndex;
        if (m_LastChildIndex == capacity()) {
            ResizeArray(-1);
        }
        MoveUp(m_LastChildIndex, std::move(element));
    }

    // The top element, removed; null when empty.
    std::unique_ptr<T> Pop() {
        if (m_LastChildIndex == 0) {
            return nullptr;
        }
        std::unique_ptr<T> top = std::move(m_Array[1]);
        std::unique_ptr<T> last = std::move(m_Array[Slot(m_LastChildIndex)]);
        --m_LastChildIndex;
        if (m_LastChildIndex > 0) {
            MoveDown(1, std::move(last));
        }
        return top;
    }

    T* Top() const { return m_LastChildIndex == 0 ? nullptr : m_Array[1].get(); }

    // Drops every element; the array goes back to 10 slots.
    void Clear() {
        m_Array = std::vector<std::unique_ptr<T>>(10);
        m_LastChildIndex = 0;
    }

    // A negative size grows automatically: the larger of length + 4 and length times the
    // growth factor (rounded half to even). Throws std::length_error above 2^30 slots.
    void ResizeArray(int newSize) {
        const int length = capacity();
        if (newSize < 0) {
            const auto grown = static_cast<long long>(
                std::nearbyint(static_cast<double>(m_GrowthFactor) * length));
            const long long automatic = std::max<long long>(length + 4LL, grown);
            newSize = automatic > kMaxSize ? kMaxSize + 1 : static_cast<int>(automatic);
        }
        if (newSize > kMaxSize) {
            throw std::length_error(
                "Binary Heap Size really large (2^18). Is a search loop running without end?");
        }
        if (newSize > length) {
            m_Array.resize(static_cast<std::size_t>(newSize));
        }
    }

    int count() const { return m_LastChildIndex; }
    int capacity() const { return static_cast<int>(m_Array.size()); }

private:
    static constexpr int kMaxSize = 1 << 30;

    static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

    bool Before(const T& a, const T& b) const {
        return m_SortMode == eBinaryHeapSortMode::kMin ? a.sortScore() < b.sortScore()
                                                       : a.sortScore() > b.sortScore();
    }

    void Place(int index, std::unique_ptr<T> element) {
        element->heapIndex(index);
        m_Array[Slot(index)] = std::move(element);
    }

    void MoveUp(int index, std::unique_ptr<T> element) {
        while (index > 1 && Before(*element, *m_Array[Slot(index / 2)])) {
            Place(index, std::move(m_Array[Slot(index / 2)]));
            index /= 2;
        }
        Place(index, std::move(element));
    }

    void MoveDown(int index, std::unique_ptr<T> element) {
        while (2 * index <= m_LastChildIndex) {
            int child = 2 * index;
            if (child + 1 <= m_LastChildIndex &&
                Before(*m_Array[Slot(child + 1)], *m_Array[Slot(child)])) {
                ++child;
            }
            if (!Before(*m_Array[Slot(child)], *element)) {
                break;
            }
            Place(index, std::move(m_Array[Slot(child)]));
            index = child;
        }
        Place(index, std::move(element));
    }

    std::vector<std::unique_ptr<T>> m_Array;
    float m_GrowthFactor = 1.6f;
    int m_LastChildIndex = 0;
    eBinaryHeapSortMode m_SortMode;
};

}  // namespace Vorn
