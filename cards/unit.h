#pragma once

namespace CardGame {

// Base of cards, piles and regions: an index whose meaning depends on the subclass.
class Unit {
public:
    explicit Unit(int index) : m_index(index) {}
    virtual ~Unit() = default;

    int index() const { return m_index; }

protected:
    int m_index;
};

}  // namespace CardGame
